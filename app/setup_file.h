// The setup file "setup.lvf" beside the executable.
#pragma once

// Reads volumeName from the setup file. Returns 1; returns 0 after the error box and
// QuitInstaller when the file cannot be opened or its volume name is not one valid
// folder name (CheckVolumeName): the caller then ends the program.
int ReadSetupFile();
