#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "base/failure.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "uninstall/log_reader.h"
#include "uninstall/uninstall_entry.h"
#include "uninstall/uninstall_script.h"

// Replaces the log by one that holds only the lines of the files that are still
// there, so that a later run of the uninstaller retries them. The new log is made
// whole beside the old one first; on any failure the old log stays as it was.
static void KeepOnlyRemainingLines(const char* logPath, const PathList* remaining)
{
    char newPath[1024];
    if (!FormatText(newPath, sizeof newPath, "%s.new", logPath))
        return;
    // Made new: whatever lies under that name (a link, say) goes first and is never written through.
    DeleteFileA(newPath);
    FILE* log = OpenStreamWithoutLink(newPath, "wb", CREATE_NEW);
    if (!log)
        return;
    int written = 1;
    for (size_t i = 0; i < remaining->count; ++i)
        written = written && fputs(PathListAt(remaining, i), log) >= 0 && fputs("\r\n", log) >= 0;
    written = fclose(log) == 0 && written;
    if (!written || !MoveFileExA(newPath, logPath, MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(newPath);
}

int UninstallFromLog(const char* programName, const char* volumeName, Failure* failure)
{
    char modulePath[1024];
    DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
    // A full buffer means a cut path (older systems leave it unterminated too).
    if (length == 0 || length >= sizeof modulePath)
        modulePath[0] = '\0';
    return UninstallBesideModule(modulePath, programName, volumeName, failure);
}

int UninstallBesideModule(char* modulePath, const char* programName, const char* volumeName, Failure* failure)
{
    char fileName[1024];
    SplitModulePath(modulePath, fileName, sizeof fileName);
    // A cut folder would name another folder: its log and relative lines are not ours.
    char installFolder[MAX_PATH];
    if (modulePath[0] == '\0' || !CopyText(installFolder, sizeof installFolder, modulePath))
        return Fail(failure, ERROR_FILENAME_EXCED_RANGE, 1, "Could not open log file for reading");

    char logPath[1024];
    FormatText(logPath, sizeof logPath, "%s\\install.log", installFolder);
    PathList remaining = {};
    int left = 0;
    {
        // Bytes as they are: a byte 0x1A must not end the reading as in text mode.
        ScopedFile log(LinkFreeBelow(installFolder, logPath) ? OpenStreamWithoutLink(logPath, "rb", OPEN_EXISTING)
                                                             : nullptr);
        if (!log.Valid())
            return Fail(failure, GetLastError(), 1, "Could not open log file for reading");
        ReplayInstallLog(log.Get(), installFolder, &remaining, &left);
    }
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
    RemoveRegistryEntries(programName, volumeName);
    WriteUninstallFile(installFolder, failure);
    return UNINSTALL_DONE;
}
