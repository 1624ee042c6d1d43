/*
 * Silent-run counterparts of the install frame's work. ShowUsage prints the help text, and
 * NoHostRunning makes sure no Lumivue is running. RunSilentInstall drives the engine's count run
 * and then its copy run straight to their end, and RunSilentUninstall removes files by the install
 * log. Each outcome is turned into an exit code. Every run reads the global installerState, so the
 * state must be allocated, and for an install the copy plan made, before either run is called.
 */
#include "app/silent_run.h"

#include <windows.h>

#include "app/installer_state.h"
#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/trace.h"
#include "engine/run.h"
#include "engine/verdict.h"
#include "hosts/running_hosts.h"
#include "record/install_record.h"
#include "ui/error_box.h"
#include "uninstall/uninstall_run.h"

#include "program_version.h"

// The exit codes listed here are plain text, not built from the exit code constants, so the two
// must be kept in step by hand.
static const char USAGE[] =
    PRODUCT_NAME " installer " PROGRAM_VERSION "\n\n"
    "setup.exe [/S | /passive] [/closeapplications] [/log=PATH]\n"
    "uninstall.exe [/S | /passive] [/closeapplications] [/log=PATH]\n\n"
    "/S, /quiet\tNo window and no message. The log goes to\n"
    "\t%TEMP%\\LumivueEffectsPack.log unless /log names a file.\n"
    "/passive\tThe progress only: nothing asked, no message, the\n"
    "\twindow closes at the end. The log goes where /S puts it.\n"
    "/closeapplications\tWith /S or /passive: a running Lumivue is\n"
    "\tasked to close first (as its user would).\n"
    "/log=PATH\tWrite a diagnostic log to PATH.\n"
    "/?, /help\tShow this help.\n\n"
    "Exit codes, with a window or without:\n"
    "0\tDone.\n"
    "10\tThe setup file setup.lvf is missing or not valid.\n"
    "11\tNo eligible Lumivue installation was found.\n"
    "12\tThe pack has nothing to install for the installations found.\n"
    "13\tA destination drive has not enough free space.\n"
    "14\tLumivue is running; nothing was changed.\n"
    "20\tUninstall: the install log is missing or unreadable.\n"
    "21\tUninstall: some files could not be removed; run it again.\n"
    "1602\tThe user cancelled: closed the wizard or answered No.\n"
    "1603\tThe install failed and was rolled back.\n"
    "1618\tAnother run of this installer is in progress.\n"
    "1639\tThe command line holds a switch not understood.";

void ShowUsage()
{
    // Silent and passive runs show no box, so the help goes to the log instead.
    if (IsSilentRun())
        Trace("%s", USAGE);
    else
        MessageBoxA(nullptr, USAGE, "Vantorix Installer", MB_OK | MB_ICONINFORMATION);
}

// Returns 1 when no Lumivue runs, or when /closeapplications was given and every running one
// closed within the wait; otherwise returns 0 after tracing why.
int NoHostRunning()
{
    // Lumivue's window answers within moments; one that asks its user to save a show
    // has this long for an answer.
    static const unsigned long CLOSE_WAIT_MS = 30000;
    static RunningHosts running;  // large: kept off the stack
    FindRunningHosts(&running);
    if (running.count == 0)
        return 1;
    TraceRunningHosts(running);
    // Without /closeapplications a running Lumivue is never asked to close, and the run stops with
    // nothing changed.
    if (installerState->closeApplications && CloseRunningHosts(running, CLOSE_WAIT_MS)) {
        Trace("Lumivue has closed");
        return 1;
    }
    Trace("Nothing was changed: Lumivue must be closed first");
    return 0;
}

// Starts a run as the page of that run would, and waits for its end: there is no
// window to serve meanwhile. What a page would show in a box goes to the log.
static RunResult RunToItsEnd(RunKind kind)
{
    // The worker fills in the result; only after WaitForWorker returns can GetRunResult read it
    // whole.
    StartInstallerThread(kind, InstallerRunSetup());
    WaitForWorker(INFINITE);
    RunResult result = {};
    GetRunResult(&result);
    if (result.outcome == RUN_DONE)
        return result;
    if (result.failure.box)
        ShowFailure(result.failure);
    Trace("FAILED: %s", result.failure.text);
    return result;
}

int RunSilentInstall()
{
    const InstallerState* state = installerState;
    Trace("Silent install from %s", state->record.sourceFolder);
    RunResult count = RunToItsEnd(CALCULATE_RUN);
    // Failed and space-short verdicts return before the counts are traced; no-host and
    // nothing-to-install verdicts are traced first, then mapped to their exit codes.
    InstallVerdict verdict = JudgeCount(count, state->copyPlan.hosts);
    if (verdict == VERDICT_FAILED || verdict == VERDICT_SPACE_SHORT)
        return VerdictExitCode(verdict);
    Trace("File count: %d, bytes: %I64u", count.fileCount, count.bytesRequired);
    if (verdict == VERDICT_NO_HOST)
        Trace("No Lumivue installation of version 4.0 or later was found");
    else if (verdict == VERDICT_NOTHING_TO_INSTALL)
        Trace("Nothing to install for the installations found");
    if (verdict != VERDICT_READY)
        return VerdictExitCode(verdict);
    // Checked only after the count run, so a pack that cannot install ends without asking Lumivue
    // to close.
    if (!NoHostRunning())
        return EXIT_HOST_RUNNING;
    RunResult copy = RunToItsEnd(COPY_RUN);
    // The copy's failure text has already gone to the log inside RunToItsEnd.
    if (copy.outcome != RUN_DONE)
        return EXIT_INSTALL_FAILED;
    Trace("Installed: %d files", copy.itemsDone);
    return EXIT_DONE;
}

int RunSilentUninstall()
{
    Trace("Silent uninstall");
    // The host check comes first, so no file is removed while Lumivue still runs.
    if (!NoHostRunning())
        return EXIT_HOST_RUNNING;
    Failure failure = {};
    int outcome = UninstallFromLog(installerState->record, &failure);
    if (failure.box)
        ShowFailure(failure);
    return UninstallExitCode(outcome);
}
