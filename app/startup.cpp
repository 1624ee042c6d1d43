#include "app/startup.h"

#include <windows.h>
#include <commctrl.h>

#include "app/installer_state.h"
#include "app/installer_window.h"
#include "app/silent_run.h"
#include <sddl.h>

#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/trace.h"
#include "engine/run.h"
#include "hosts/host_probe.h"
#include "hosts/running_hosts.h"
#include "record/install_record.h"
#include "ui/error_box.h"
#include "uninstall/uninstall_run.h"

// How long the end of the run waits for a stopped worker.
static const DWORD STOP_WAIT_MS = 10000;

int ClaimTheOnlyRun(const InstallRecord& record)
{
    // A file opened with no sharing, in a folder only administrators can change, that
    // only administrators may open at all: no user can hold it to keep every run out. A
    // run in another user's session takes the same file. Held until the process ends.
    static const char RIGHTS[] = "D:P(A;;FA;;;BA)(A;;FA;;;SY)";
    char vendor[PATH_SIZE], lock[PATH_SIZE];
    FolderHold folder;
    PSECURITY_DESCRIPTOR rights = nullptr;
    if (!FormatText(vendor, sizeof vendor, "%s\\Vantorix", record.programFiles) ||
        !FormatText(lock, sizeof lock, "%s\\LumivueEffectsPack.lock", vendor) ||
        !folder.Make(record.programFiles, vendor, 0) ||
        !ConvertStringSecurityDescriptorToSecurityDescriptorA(RIGHTS, SDDL_REVISION_1, &rights, nullptr)) {
        TraceError("No lock against a second run", GetLastError());
        return 1;
    }
    ScopedLocal heldRights(rights);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, rights, FALSE};
    HANDLE claim = CreateFileA(lock, GENERIC_READ | GENERIC_WRITE, 0, &attributes, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD error = GetLastError();
    if (claim == INVALID_HANDLE_VALUE && error != ERROR_SHARING_VIOLATION) {
        TraceError("No lock against a second run", error);
        return 1;
    }
    if (claim == INVALID_HANDLE_VALUE) {
        Trace("Another run of this program is in progress");
        if (!IsSilentRun())
            MessageBoxA(nullptr,
                        "The Lumivue Effects Pack installer is already running.\n\n"
                        "Please let it finish, then try again.",
                        "Vantorix Installer", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return 1;
}

int InitCommonControlLibrary()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&controls))
        ShowError("Unable to initialize Windows common control library.  "
                  "This software cannot be run with this installation of Windows.");
    // The terms page's "RichEdit" class; stays loaded for the whole run.
    LoadSystemLibrary("RICHED32.DLL");
    return 1;
}

int MakeCopyPlan()
{
    const InstallRecord& record = installerState->record;
    return BuildCopyPlan(
        PlanInputs{hostInstallations, record.sharedStyles, record.sharedTransitions, record.commonData},
        &installerState->copyPlan);
}

// Nothing is asked in a run of progress only: a running Lumivue that does not close ends
// it at once, as /S. Returns 1 when it has so ended.
static int EndedByRunningHost()
{
    if (!installerState->passive || NoHostRunning())
        return 0;
    installerState->exitCode = EXIT_HOST_RUNNING;
    return QuitInstaller();
}

int RunInstallMode()
{
    Trace("Starting Installation");
    if (EndedByRunningHost())
        return 0;
    if (!CreateInstallerWindow()) {
        QuitInstaller();
        return 0;
    }
    return 1;
}

int RunUninstallMode()
{
    if (EndedByRunningHost())
        return 1;
    if (installerState->passive) {
        if (!CreateInstallerWindow(9))
            RunUninstall();  // still done, without its progress shown
        return 1;
    }
    // While Lumivue runs, its page comes first, in a frame of its own and a loop of its
    // own: it ends when no Lumivue runs any more (done), or on Cancel.
    if (AnyHostRuns() && CreateInstallerWindow(11)) {
        const int waited = RunMessageLoop();
        DestroyWindow(installerState->mainWindow);
        installerState->mainWindow = nullptr;
        quitting = 0;
        installerState->exitCode = EXIT_USER_CANCELLED;
        if (waited != EXIT_DONE)
            return QuitInstaller();
    }
    char question[1024];
    FormatText(question, sizeof question, "Are you sure you want to uninstall %s - %s?", PRODUCT_NAME,
               installerState->record.volumeName);
    if (MessageBoxA(nullptr, question, "Uninstall", MB_YESNO) == IDYES)
        RunUninstall();
    else
        QuitInstaller();
    return 1;
}

int RunUninstall()
{
    Failure failure = {};
    int result = UninstallFromLog(installerState->record, &failure);
    installerState->exitCode = UninstallExitCode(result);
    if (failure.box)
        ShowFailure(failure);
    if (installerState->passive)
        return QuitInstaller();
    if (result == UNINSTALL_DONE)
        MessageBoxA(nullptr, PRODUCT_NAME " has been successfully uninstalled.", "Complete", MB_OK);
    else if (result == UNINSTALL_FILES_LEFT)
        MessageBoxA(nullptr,
                    PRODUCT_NAME " has been uninstalled, but some of its files could not be removed, perhaps "
                                 "because Lumivue is using them.\n\nClose Lumivue, then run the uninstaller "
                                 "again to remove them.",
                    "Uninstall", MB_OK | MB_ICONWARNING);
    QuitInstaller();
    return 1;
}

int RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_SYSKEYDOWN && message.wParam == 'X' && (GetKeyState(VK_MENU) & 0x8000)) {
            QuitInstaller();
            continue;
        }
        // Alt and a button's access key: that button, wherever the focus is.
        if (message.message == WM_SYSKEYDOWN && installerState && installerState->mainWindow &&
            PressAccessKey(installerState->mainWindow, message.wParam))
            continue;
        if (!quitting && installerState && message.hwnd == installerState->mainWindow)
            TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int EndRun(int* exitCode)
{
    if (!WaitForWorker(0)) {
        // Asked first: hiding a window can take seconds, and the copy stops within
        // its current file, then undoes the run.
        RequestWorkerStop();
        if (installerState && installerState->mainWindow)
            ShowWindow(installerState->mainWindow, SW_HIDE);
        // A worker stuck in the system (a vanished network drive) is left to the end of
        // the process; every file it wrote is in the log already. It still uses the state.
        if (!WaitForWorker(STOP_WAIT_MS))
            return 0;
        // The copy went through before the stop could reach it, or failed first: the
        // code tells what happened.
        RunResult result;
        if (GetRunResult(&result) && result.kind == COPY_RUN)
            *exitCode = result.outcome == RUN_DONE      ? EXIT_DONE
                        : result.outcome == RUN_STOPPED ? EXIT_USER_CANCELLED
                                                        : EXIT_INSTALL_FAILED;
    }
    ReleaseInstallerState();
    return 1;
}
