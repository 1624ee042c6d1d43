// Start-up steps of WinMain that the tests also drive one by one.
#pragma once

int InitCommonControlLibrary();
int SetDefaultInstallFolder();

// Install mode: opens the frame window. Returns 0 (after QuitInstaller) when no
// frame could be made, since the run could then never be ended by the user.
int RunInstallMode();
// Uninstall mode: asks for confirmation and uninstalls on Yes; always quits.
int RunUninstallMode();
// Serves every window until the quit message; returns its wParam.
int RunMessageLoop();
// After the loop: a worker still running is stopped before its next file (a copy is
// rolled back) with the frame already hidden; then the state is released.
void EndRun();
