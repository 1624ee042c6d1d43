// The self-removal script: it deletes the uninstaller once the program has ended, then
// the entry's folder if it is empty, then itself. It works on paths only administrators
// can change: the program has put its own file there first.
#pragma once

struct Failure;
struct InstallRecord;

// Writes the script that deletes uninstaller, then removes folder, at scriptPath (a name
// of its own: made new), with the Windows folder windowsFolder in its "cd" line. Returns
// 1; or 3 with failure set for an error box when the file cannot be made, or a write
// fails (the incomplete script is deleted); or 3 with nothing written when a path holds
// a double quote or a line end. A path with a character beyond ASCII is named through a
// variable of this process's environment, which the script inherits (LVFX_UNINSTALLER,
// LVFX_FOLDER, LVFX_WINDOWS, LVFX_SCRIPT).
int WriteUninstallScript(const char* scriptPath, const char* uninstaller, const char* folder,
                         const char* windowsFolder, Failure* failure);

// Removes the running program's file after its end: unless it runs from the entry's
// folder, the file is first moved into that folder (made when missing), so that nothing
// acts on a path a user can shape once the program has ended; then a script of a new
// name in the Windows folder, started hidden by cmd /D, deletes it and the entry's
// folder. Returns 1 once the script's start was requested; 3 when the file stays where
// it is (another volume, a read-only medium: a diagnostic line says so), or the script
// could not be written (failure says why when the user is to be told).
int RemoveRunningProgram(const InstallRecord& record, Failure* failure);
