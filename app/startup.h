// Start-up steps of the program entry that the tests also drive one by one, and the two modes.
#pragma once
#include <windows.h>

struct InstallRecord;

// One run of this program (installer or uninstaller) at a time: two would share the
// install log and the host's folders. The claim is a file in <Program Files>\Vantorix
// that only administrators can open. Returns 0 after telling the user so (the log only,
// in a silent run) when another run holds the claim.
int ClaimTheOnlyRun(const InstallRecord& record);
int InitCommonControlLibrary();
// Decides the copy plan from the installations found and the record's shared effect folders.
int MakeCopyPlan();

// Install mode: opens the frame window. Returns 0 (after QuitInstaller) when no
// frame could be made, since the run could then never be ended by the user.
int RunInstallMode();
// Uninstall mode: asks for confirmation and uninstalls on Yes (No: cancelled); always
// quits. A run of progress only asks nothing and shows the uninstall's progress page.
int RunUninstallMode();
// Removes the pack and tells the user (but in a run of progress only): that it is gone,
// or that some files are left and how to retry; a failure first, in an error box. Then
// ends the program through QuitInstaller, with the outcome's exit code. Returns 1.
int RunUninstall();
// Serves every window until the quit message; returns its wParam.
int RunMessageLoop();
// After the loop: a worker still running is asked to stop (within its current file;
// its run is rolled back), the frame is hidden, and the worker waited for a bounded
// time; a copy it ended sets *exitCode to its outcome (done, cancelled or failed). Then
// the state is released. Returns 1; 0 when the worker is still running (it still uses
// the state, which then stays).
int EndRun(int* exitCode);
