// Program entry: the start-up sequence, the mode decision and the message loop.
#include <windows.h>

#include "app/command_line.h"
#include "app/installer_state.h"
#include "app/setup_file.h"
#include "app/silent_run.h"
#include "app/startup.h"
#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/host_probe.h"
#include "record/install_record.h"
#include "ui/error_box.h"
#include "ui/fonts.h"

#include "program_version.h"

// The end of every run: its exit code, in the log too.
static int EndWith(int exitCode)
{
    Trace("Exit code %d", exitCode);
    return exitCode;
}

static int RunProgram(HINSTANCE instance)
{
    RestrictLibrarySearch();
    // Read here rather than from the runtime's copy, which cuts a program path that is
    // not quoted at its first byte outside ASCII, and /S with it.
    const char* arguments = SkipProgramName(GetCommandLineA());
    CommandLine commandLine;
    int understood = ParseCommandLine(arguments, &commandLine);
    const int silent = commandLine.silent;
    // With /S, /passive changes nothing: the run stays silent.
    const int passive = commandLine.passive && !silent;
    // Neither shows a box; both are deployments, which keep a log by default.
    SetSilentRun(silent || passive);
    StartDiagnosticLog(commandLine.logPath, silent || passive, PRODUCT_NAME " installer " PROGRAM_VERSION);
    Trace("Command line: %s", arguments);
    if (!understood || commandLine.help) {
        if (!understood)
            Trace("Not understood: %s", commandLine.badSwitch);
        ShowUsage();
        return EndWith(understood ? EXIT_DONE : EXIT_BAD_COMMAND_LINE);
    }
    if (!AllocateInstallerState(instance)) {
        ShowError("Could not allocate ifs");
        return EndWith(EXIT_INSTALL_FAILED);
    }
    InstallerState* state = installerState;
    state->passive = passive;
    state->closeApplications = commandLine.closeApplications;
    InstallRecord* record = &state->record;

    // One character more than a path may have: a path cut to fit is then too long.
    wchar_t modulePath[MAX_PATH + 1];
    GetModuleFileNameW(instance, modulePath, MAX_PATH + 1);
    modulePath[MAX_PATH] = L'\0';  // older systems leave a full buffer open
    if (!SetOwnPath(record, modulePath)) {
        ShowError("This system cannot name the folder %s. Move the pack to a folder named in the system's "
                  "language.",
                  record->sourceFolder);
        ReleaseInstallerState();
        return EndWith(EXIT_NO_SETUP_FILE);
    }
    // The uninstaller reads no pack's seal: nothing may keep a pack from being removed.
    const int uninstall = EqualsIgnoringAsciiCase(record->fileName, UNINSTALLER_NAME);
    const int setupRead = ReadSetupFile(record, &state->sourceHold, uninstall ? nullptr : &state->seal);
    if (setupRead != EXIT_DONE) {
        ReleaseInstallerState();
        return EndWith(setupRead);
    }
    InitCommonControlLibrary();
    CreateFonts();
    Failure failure = {};
    if (!CompleteInstallRecord(record, &failure))
        ShowFailure(failure);
    if (!ClaimTheOnlyRun(*record)) {
        ReleaseInstallerState();
        return EndWith(EXIT_ALREADY_RUNNING);
    }
    Trace("Installing From: %s", record->sourceFolder);
    Trace("Program Name: %s", record->fileName);
    Trace("Checking Lumivue Installations");
    FindHostInstallations();
    FormatText(state->helpPath, sizeof state->helpPath, "%s\\help\\index.html", record->sourceFolder);

    if (!uninstall)
        MakeCopyPlan();
    if (silent) {
        int exitCode = uninstall ? RunSilentUninstall() : RunSilentInstall();
        ReleaseInstallerState();
        return EndWith(exitCode);
    }
    if (uninstall)
        RunUninstallMode();
    else
        RunInstallMode();

    int exitCode = RunMessageLoop();
    // A worker stuck in the system may hold the install log's stream, which the
    // runtime's exit would wait to flush: the process ends here, and the worker with it.
    if (!EndRun(&exitCode))
        ExitProcess(static_cast<UINT>(EndWith(exitCode)));
    return EndWith(exitCode);
}

// Reached through the C runtime's start-up code. The command line is read from
// GetCommandLineA instead of lpCmdLine (see RunProgram).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return RunProgram(instance);
}
