#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "base/failure.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "uninstall/log_line.h"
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

// Replays the log in folder (relative lines are relative to it): afterwards it is gone, or
// lists only the files left. Returns how many are left; -1 when the log cannot be read
// (it is missing, say) or lies beyond a link.
static int ReplayLogIn(const char* folder, const ReplayGuards& guards)
{
    char logPath[MAX_PATH];
    if (!FormatText(logPath, sizeof logPath, "%s\\install.log", folder))
        return -1;
    PathList remaining = {};
    int left = 0;
    {
        // Bytes as they are: a byte 0x1A must not end the reading as in text mode.
        ScopedFile log(LinkFreeBelow(folder, logPath) ? OpenStreamWithoutLink(logPath, "rb", OPEN_EXISTING) : nullptr);
        if (!log.Valid())
            return -1;
        ReplayInstallLog(log.Get(), folder, guards, &remaining, &left);
    }
    if (left == 0)
        DeleteFileA(logPath);
    else if (remaining.count == static_cast<size_t>(left))
        KeepOnlyRemainingLines(logPath, &remaining);
    // (else the heap refused a line: the whole log stays, to be retried)
    ClearPathList(&remaining);
    return left;
}

// The files other volumes of the pack still installed list, through the logs of their
// entries' uninstall folders: shared with this one, they must stay.
static void CollectOtherVolumes(const char* programName, const char* entryName, PathList* files)
{
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                      &opened) != ERROR_SUCCESS)
        return;
    ScopedKey uninstallKey(opened);
    char prefix[1024], name[256], folder[MAX_PATH], logPath[MAX_PATH];
    FormatText(prefix, sizeof prefix, "%s - ", programName);
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        LONG result = RegEnumKeyExA(uninstallKey.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        if (_strnicmp(name, prefix, strlen(prefix)) == 0 && _stricmp(name, entryName) != 0 &&
            UninstallFolderOf(name, folder, sizeof folder) &&
            FormatText(logPath, sizeof logPath, "%s\\install.log", folder))
            CollectListedFiles(logPath, files);
    }
}

// Removes the uninstall folder's files but the running uninstaller (its script's), then
// the folder when nothing is left in it.
static void RemoveUninstallFolder(const char* folder, int running)
{
    static const char* const FILES[] = {"setup.lvf", "uninstall.exe"};
    char path[MAX_PATH];
    for (const char* name : FILES) {
        if ((!running || strcmp(name, "uninstall.exe") != 0) && FormatText(path, sizeof path, "%s\\%s", folder, name))
            DeleteFileA(path);
    }
    RemoveDirectoryA(folder);
}

int UninstallBesideModule(char* modulePath, const char* programName, const char* volumeName, Failure* failure)
{
    char fileName[1024];
    SplitModulePath(modulePath, fileName, sizeof fileName);
    // A cut folder would name another folder: its log and relative lines are not ours.
    char installFolder[MAX_PATH];
    if (modulePath[0] == '\0' || !CopyText(installFolder, sizeof installFolder, modulePath))
        return Fail(failure, ERROR_FILENAME_EXCED_RANGE, 1, "Could not open log file for reading");
    // The install's log lies in two places: the pack folder, and the entry's uninstall
    // folder. Run from either, the uninstaller reads both.
    char entryName[1024], uninstallFolder[MAX_PATH] = "", otherFolder[MAX_PATH] = "";
    int fromUninstallFolder = 0;
    if (EntryName(programName, volumeName, entryName, sizeof entryName) &&
        UninstallFolderOf(entryName, uninstallFolder, sizeof uninstallFolder)) {
        fromUninstallFolder = SameFullPath(installFolder, uninstallFolder);
        if (!fromUninstallFolder)
            CopyText(otherFolder, sizeof otherFolder, uninstallFolder);
        else if (!InstalledFrom(entryName, otherFolder, sizeof otherFolder))
            otherFolder[0] = '\0';
    }
    PathList otherVolumes = {};
    if (uninstallFolder[0])
        CollectOtherVolumes(programName, entryName, &otherVolumes);
    const ReplayGuards guards = {{installFolder, otherFolder}, &otherVolumes};
    int left = ReplayLogIn(installFolder, guards);
    if (left < 0) {
        ClearPathList(&otherVolumes);
        return Fail(failure, GetLastError(), 1, "Could not open log file for reading");
    }
    int otherLeft = otherFolder[0] ? ReplayLogIn(otherFolder, guards) : 0;
    ClearPathList(&otherVolumes);
    // The uninstaller, and its entry in Programs and Features, stay for the retry that
    // the closing box offers.
    if (left + (otherLeft > 0 ? otherLeft : 0) > 0)
        return UNINSTALL_FILES_LEFT;
    if (uninstallFolder[0] && GetFileAttributesA(uninstallFolder) != INVALID_FILE_ATTRIBUTES)
        RemoveUninstallFolder(uninstallFolder, fromUninstallFolder);
    RemoveRegistryEntries(programName, volumeName);
    WriteUninstallFile(installFolder, failure);
    return UNINSTALL_DONE;
}
