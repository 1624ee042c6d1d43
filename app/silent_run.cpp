#include "app/silent_run.h"

#include <windows.h>

#include "app/exit_codes.h"
#include "app/installer_state.h"
#include "engine/worker.h"
#include "uninstall/uninstall_run.h"

static const char USAGE[] =
    "setup.exe [/S] [/log=PATH]\n"
    "uninstall.exe [/S] [/log=PATH]\n\n"
    "/S, /quiet\tNo window and no message. The log goes to\n"
    "\t%TEMP%\\LumivueEffectsPack.log unless /log names a file.\n"
    "/log=PATH\tWrite a diagnostic log to PATH.\n"
    "/?, /help\tShow this help.\n\n"
    "Exit codes:\n"
    "0\tDone.\n"
    "10\tThe setup file setup.lvf is missing.\n"
    "11\tNo eligible Lumivue installation was found.\n"
    "12\tThe pack has nothing to install for the installations found.\n"
    "13\tA destination drive has not enough free space.\n"
    "20\tUninstall: the install log is missing or unreadable.\n"
    "21\tUninstall: some files could not be removed; run it again.\n"
    "1603\tThe install failed and was rolled back.\n"
    "1618\tAnother run of this installer is in progress.\n"
    "1639\tThe command line holds a switch not understood.";

void ShowUsage()
{
    if (silentRun)
        Trace("%s", USAGE);
    else
        MessageBoxA(nullptr, USAGE, "Vantorix Installer", MB_OK | MB_ICONINFORMATION);
}

// Starts the worker as the page of that run would, and waits for its end: there is
// no window to serve meanwhile. Returns 1 when the run did not fail.
static int RunWorkerToItsEnd(int calculate)
{
    if (calculate) {
        installerState->fileCount = 0;
        installerState->bytesRequired = 0;
    }
    calculateMode.store(calculate);
    installDone.store(0);
    installFailed.store(0);
    itemsDone.store(0);
    StartInstallerThread();
    WaitForWorker(INFINITE);
    if (!installFailed.load())
        return 1;
    char reason[1024];
    GetFailureText(reason, sizeof reason);
    Trace("FAILED: %s", reason);
    return 0;
}

int RunSilentInstall()
{
    const InstallerState* state = installerState;
    Trace("Silent install from %s", state->sourceFolder);
    if (!RunWorkerToItsEnd(1))
        return spaceTooSmall ? EXIT_NOT_ENOUGH_SPACE : EXIT_INSTALL_FAILED;
    Trace("File count: %d, bytes: %I64u", state->fileCount, state->bytesRequired);
    if (state->version40Installs == 0 && state->version45Installs == 0) {
        Trace("No Lumivue installation of version 4.0 or later was found");
        return EXIT_NO_HOST;
    }
    if (state->fileCount == 0) {
        Trace("Nothing to install for the installations found");
        return EXIT_NOTHING_TO_INSTALL;
    }
    if (!RunWorkerToItsEnd(0))
        return EXIT_INSTALL_FAILED;
    Trace("Installed: %d files", itemsDone.load());
    return EXIT_DONE;
}

int RunSilentUninstall()
{
    Trace("Silent uninstall");
    switch (UninstallFromLog()) {
    case 1: return EXIT_DONE;
    case UNINSTALL_FILES_LEFT: return EXIT_FILES_LEFT;
    default: return EXIT_NO_INSTALL_LOG;
    }
}
