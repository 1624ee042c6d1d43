// The setup file "setup.lvf" beside the executable.
#pragma once

// Reads volumeName from the setup file. Returns 1; returns 0 when the file cannot
// be opened, after the error box and QuitInstaller: the caller then ends the program.
int ReadSetupFile();
