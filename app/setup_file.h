// The setup file "setup.lvf" beside the executable.
#pragma once

class FolderHold;
struct InstallRecord;
struct SealList;

// Holds the record's source folder in sourceHold (the caller keeps it for the whole run:
// nothing can take the folder's place); for an install (seal given), reads the pack's
// seal there into seal; then reads the record's volumeName from the setup file, checked
// against the seal, and checks the terms too, holding them unchanged for the terms page.
// Returns EXIT_DONE; otherwise, after the error box and QuitInstaller, the exit code the
// caller then ends the program with: EXIT_NO_SETUP_FILE when the folder
// is a link, or the file cannot be opened, or its volume name is not one valid folder name
// (CheckVolumeName); EXIT_INSTALL_FAILED for a seal that is damaged or not the
// publisher's, or a setup file or terms not as sealed.
int ReadSetupFile(InstallRecord* record, FolderHold* sourceHold, SealList* seal);
