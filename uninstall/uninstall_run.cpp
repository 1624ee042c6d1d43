#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "engine/install_log.h"
#include "engine/path_list.h"
#include "ui/error_box.h"
#include "uninstall/uninstall_entry.h"
#include "uninstall/uninstall_script.h"

int RunUninstall()
{
    int result = UninstallFromLog();
    char text[1024];
    if (result == 1) {
        FormatText(text, sizeof text, "%s has been successfully uninstalled.", installerState->programName);
        MessageBoxA(nullptr, text, "Complete", MB_OK);
    } else if (result == UNINSTALL_FILES_LEFT) {
        FormatText(text, sizeof text,
                   "%s has been uninstalled, but some of its files could not be removed, perhaps because "
                   "Lumivue is using them.\n\nClose Lumivue, then run the uninstaller again to remove them.",
                   installerState->programName);
        MessageBoxA(nullptr, text, "Uninstall", MB_OK | MB_ICONWARNING);
    }
    QuitInstaller();
    return 1;
}

// Replaces the log by one that holds only the lines of the files that are still
// there, so that a later run of the uninstaller retries them. The new log is made
// whole beside the old one first; on any failure the old log stays as it was.
static void KeepOnlyRemainingLines(const char* logPath, const PathList* remaining)
{
    char newPath[1024];
    if (!FormatText(newPath, sizeof newPath, "%s.new", logPath))
        return;
    FILE* log = fopen(newPath, "wb");
    if (!log)
        return;
    int written = 1;
    for (size_t i = 0; i < remaining->count; ++i)
        written = written && fputs(PathListAt(remaining, i), log) >= 0 && fputs("\r\n", log) >= 0;
    written = fclose(log) == 0 && written;
    if (!written || !MoveFileExA(newPath, logPath, MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(newPath);
}

int UninstallFromLog()
{
    char modulePath[1024];
    DWORD length = GetModuleFileNameA(installerState->instance, modulePath, sizeof modulePath);
    // A full buffer means a cut path (older systems leave it unterminated too).
    if (length == 0 || length >= sizeof modulePath)
        modulePath[0] = '\0';
    return UninstallBesideModule(modulePath);
}

int UninstallBesideModule(char* modulePath)
{
    char fileName[1024];
    SplitModulePath(modulePath, fileName, sizeof fileName);
    InstallerState* state = installerState;
    // A cut folder would name another folder: its log and relative lines are not ours.
    if (modulePath[0] == '\0' || strlen(modulePath) >= sizeof state->installFolder) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        ShowError("Could not open log file for reading");
        return 0;
    }
    CopyText(state->installFolder, sizeof state->installFolder, modulePath);

    char logPath[1024];
    FormatText(logPath, sizeof logPath, "%s\\install.log", state->installFolder);
    // Bytes as they are: a byte 0x1A must not end the reading as in text mode.
    FILE* log = fopen(logPath, "rb");
    if (!log) {
        ShowError("Could not open log file for reading");
        return 0;
    }
    PathList remaining = {};
    int left = 0;
    ReplayInstallLog(log, state->installFolder, &remaining, &left);
    fclose(log);
    if (left == 0)
        DeleteFileA(logPath);
    else if (remaining.count == static_cast<size_t>(left))
        KeepOnlyRemainingLines(logPath, &remaining);
    // (else the heap refused a line: the whole log stays, to be retried)
    ClearPathList(&remaining);

    // The uninstaller, and its entry in Programs and Features, stay for the retry that
    // the closing box offers.
    if (left > 0)
        return UNINSTALL_FILES_LEFT;
    RemoveRegistryEntries(state->programName, state->volumeName);
    WriteUninstallFile();
    return 1;
}
