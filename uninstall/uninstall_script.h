// The self-removal script "unlvfx.bat" in the Windows folder: it deletes the
// uninstaller once the program has ended, then the uninstaller's folder if it is empty,
// then itself.
#pragma once

struct Failure;

// Writes the script for the uninstaller in folder at scriptPath (replacing any earlier
// one), with the Windows folder windowsFolder in its "cd" line. Returns 1; or 3 with failure set
// for an error box when the file cannot be opened for writing, or a write fails (the
// incomplete script is deleted); or 3 with nothing written when a path holds a double
// quote or a line end. A path with a character beyond ASCII is named through a
// variable of this process's environment, which the script inherits (LVFX_UNINSTALLER,
// LVFX_FOLDER, LVFX_WINDOWS, LVFX_SCRIPT).
int WriteUninstallScript(const char* scriptPath, const char* folder, const char* windowsFolder,
                         Failure* failure);

// Writes the script for the uninstaller in folder into the Windows folder and starts it
// hidden. Returns 1 once its start was requested; 3 when it could not be written (failure
// says why when the user is to be told), or when folder cannot be changed (a
// read-only medium: the script could never delete the uninstaller), in which case
// nothing is written.
int WriteUninstallFile(const char* folder, Failure* failure);
