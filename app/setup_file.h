// The setup file "setup.lvf" beside the executable.
#pragma once

struct InstallRecord;

// Reads the record's volumeName from the setup file in its source folder. Returns 1;
// returns 0 after the error box and QuitInstaller when the file cannot be opened or its
// volume name is not one valid folder name (CheckVolumeName): the caller then ends the
// program.
int ReadSetupFile(InstallRecord* record);
