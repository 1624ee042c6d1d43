#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <string.h>

#include "base/failure.h"
#include "base/path_list.h"
#include "base/scoped.h"
#include "base/text.h"
#include "record/install_record.h"
#include "record/log_file.h"
#include "record/uninstall_entry.h"
#include "uninstall/log_replay.h"
#include "uninstall/uninstall_script.h"

// Replays the log at logPath: afterwards it is gone, or lists only the files left.
// Returns how many are left; -1 when the log cannot be read (it is missing, say) or lies
// beyond a link.
static int ReplayLog(const char* logPath, const ReplayScope& scope)
{
    PathList remaining = {};
    int left = 0;
    {
        ScopedFile log(OpenLogForReading(logPath));
        if (!log.Valid())
            return -1;
        ReplayInstallLog(log.Get(), scope, &remaining, &left);
    }
    if (left == 0)
        DeleteFileA(logPath);
    else if (remaining.count == static_cast<size_t>(left))
        RewriteLog(logPath, &remaining);  // a later run retries what is left
    // (else the heap refused a line: the whole log stays, to be retried)
    ClearPathList(&remaining);
    return left;
}

// The files other volumes of the pack still installed list, through the logs in their
// entries' folders: shared with this one, they must stay.
static void CollectOtherVolumes(const InstallRecord& record, PathList* files)
{
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    ScopedKey uninstallKey(opened);
    static const char PREFIX[] = PRODUCT_NAME " - ";
    char name[256], folder[MAX_PATH], logPath[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        LONG result = RegEnumKeyExA(uninstallKey.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        if (_strnicmp(name, PREFIX, sizeof PREFIX - 1) == 0 && _stricmp(name, record.entryName) != 0 &&
            EntryFolderOf(record.commonData, name, folder, sizeof folder) &&
            LogPathIn(folder, logPath, sizeof logPath))
            CollectListedFiles(logPath, files);
    }
}

// Removes the entry folder's files but the running uninstaller (its script's), then the
// folder when nothing is left in it.
static void RemoveEntryFolder(const char* folder, int running)
{
    static const char* const FILES[] = {"setup.lvf", UNINSTALLER_NAME};
    char path[MAX_PATH];
    for (const char* name : FILES) {
        if ((!running || strcmp(name, UNINSTALLER_NAME) != 0) && FormatText(path, sizeof path, "%s\\%s", folder, name))
            DeleteFileA(path);
    }
    RemoveDirectoryA(folder);
}

int UninstallFromLog(const InstallRecord& record, Failure* failure)
{
    // The log beside the program must be there; the other one may be gone (the pack
    // folder deleted, say).
    const int fromEntry = record.fromEntryFolder;
    const char* ownFolder = record.sourceFolder;
    const char* ownLog = fromEntry ? record.entryLog : record.packLog;
    const char* otherFolder = fromEntry ? record.packFolder : record.entryFolder;
    const char* otherLog = fromEntry ? record.packLog : record.entryLog;
    if (!ownLog[0])
        return Fail(failure, ERROR_FILENAME_EXCED_RANGE, 1, "Could not open log file for reading");
    PathList otherVolumes = {};
    if (record.entryFolder[0])
        CollectOtherVolumes(record, &otherVolumes);
    int left = ReplayLog(ownLog, ReplayScope{&record, ownFolder, &otherVolumes});
    if (left < 0) {
        ClearPathList(&otherVolumes);
        return Fail(failure, GetLastError(), 1, "Could not open log file for reading");
    }
    int otherLeft = otherLog[0] ? ReplayLog(otherLog, ReplayScope{&record, otherFolder, &otherVolumes}) : 0;
    ClearPathList(&otherVolumes);
    // The uninstaller, and its entry in Programs and Features, stay for the retry that
    // the closing box offers.
    if (left + (otherLeft > 0 ? otherLeft : 0) > 0)
        return UNINSTALL_FILES_LEFT;
    if (record.entryFolder[0] && GetFileAttributesA(record.entryFolder) != INVALID_FILE_ATTRIBUTES)
        RemoveEntryFolder(record.entryFolder, fromEntry);
    RemoveRegistryEntries(record);
    WriteUninstallFile(record.sourceFolder, failure);
    return UNINSTALL_DONE;
}
