// The setup file "setup.lvf" beside the executable.
#pragma once

class FolderHold;
struct InstallRecord;

// Holds the record's source folder in sourceHold (the caller keeps it for the whole run:
// nothing can take the folder's place), then reads the record's volumeName from the
// setup file there. Returns 1; returns 0 after the error box and QuitInstaller when the
// folder is a link, or the file cannot be opened, or its volume name is not one valid
// folder name (CheckVolumeName): the caller then ends the program.
int ReadSetupFile(InstallRecord* record, FolderHold* sourceHold);
