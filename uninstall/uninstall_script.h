// The self-removal script "unlvfx.bat" in the Windows folder: it deletes the
// uninstaller once the program has ended, then the install folder if it is empty,
// then itself.
#pragma once

// Writes the script for installFolder at scriptPath (replacing any earlier one), with
// the Windows folder windowsFolder in its "cd" line. Returns 1, or 3 after the error
// box when the file cannot be opened for writing.
int WriteUninstallScript(const char* scriptPath, const char* installFolder, const char* windowsFolder);

// Writes the script for the installer state's installFolder into the Windows folder and
// starts it hidden. Returns 1 once its start was requested, 3 when it could not be written.
int WriteUninstallFile();
