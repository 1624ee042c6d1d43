// Start-up steps of WinMain that the tests also drive one by one.
#pragma once
#include <windows.h>

// The program runs elevated from a download folder, where anyone can put a DLL beside
// it: libraries are searched for in the system folder alone (where Windows allows it
// to be said; else the current folder is left out). Returns 1 when restricted so.
int RestrictLibrarySearch();
// Loads a library of Windows by its full path in the system folder.
HMODULE LoadSystemLibrary(const char* name);

// One run of this program (installer or uninstaller) at a time: two would share the
// install log and the host's folders. Returns 0 after telling the user so (the log
// only, in a silent run) when another run holds the claim.
int ClaimTheOnlyRun();
int InitCommonControlLibrary();
int SetDefaultInstallFolder();

// Install mode: opens the frame window. Returns 0 (after QuitInstaller) when no
// frame could be made, since the run could then never be ended by the user.
int RunInstallMode();
// Uninstall mode: asks for confirmation and uninstalls on Yes; always quits.
int RunUninstallMode();
// Serves every window until the quit message; returns its wParam.
int RunMessageLoop();
// After the loop: a worker still running is asked to stop (within its current file;
// its run is rolled back), the frame is hidden, and the worker waited for a bounded
// time; then the state is released, unless the worker is still using it.
void EndRun();
