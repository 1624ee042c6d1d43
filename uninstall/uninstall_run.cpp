#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <string.h>

#include <atomic>

#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "record/install_record.h"
#include "record/log_file.h"
#include "record/uninstall_entry.h"
#include "uninstall/log_replay.h"
#include "uninstall/uninstall_script.h"

// How far the uninstall is: the lines of its logs done with, of how many.
static std::atomic<int> linesRead, lineCount;

// The uninstall of StartUninstallThread: set before its thread starts, its outcome
// published by ended.
static struct {
    const InstallRecord* record;
    int outcome;
    Failure failure;
    std::atomic<int> ended;
} worker;

// Replays the log at logPath: afterwards it lists only the files left, for a later run
// to retry; it is deleted last, by the caller, once everything else is gone. Returns how
// many are left; -1 when the log cannot be read (it is missing, say) or lies beyond a link.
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
    if (left > 0 && remaining.count == static_cast<size_t>(left))
        RewriteLog(logPath, &remaining);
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
    char name[ENTRY_NAME_SIZE], folders[2][RECORD_PATH_SIZE], logPath[PATH_SIZE];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        LONG result = RegEnumKeyExA(uninstallKey.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        if (_strnicmp(name, PREFIX, sizeof PREFIX - 1) != 0 || _stricmp(name, record.entryName) == 0)
            continue;
        EntryFoldersOf(record, name, folders[0], folders[1]);
        for (const char* folder : folders) {
            if (LogPathIn(folder, logPath, sizeof logPath))
                CollectListedFiles(logPath, files);
        }
    }
}

int UninstallFromLog(const InstallRecord& record, Failure* failure)
{
    // The entry's uninstaller reads its own log alone; the pack folder's reads the pack's
    // log, which must be there, and the entry's logs too.
    const char* ownLog = record.fromEntryFolder ? record.entryLog : record.fromLegacyFolder ? record.legacyLog
                                                                                          : record.packLog;
    if (!ownLog[0])
        return Fail(failure, ERROR_FILENAME_EXCED_RANGE, 1, "Could not open log file for reading");
    PathList otherVolumes = {};
    CollectOtherVolumes(record, &otherVolumes);
    const char* const entryLogs[][2] = {{record.entryLog, record.entryFolder}, {record.legacyLog, record.legacyFolder}};
    size_t lines = CountLogLines(ownLog);
    for (const auto& log : entryLogs)
        lines += record.packFolder[0] && log[0][0] ? CountLogLines(log[0]) : 0;
    linesRead = 0;
    lineCount = static_cast<int>(lines);
    int left = ReplayLog(ownLog, ReplayScope{&record, record.sourceFolder, &otherVolumes, &linesRead});
    if (left < 0) {
        ClearPathList(&otherVolumes);
        return Fail(failure, GetLastError(), 1, "Could not open log file for reading");
    }
    if (record.packFolder[0]) {
        for (const auto& log : entryLogs) {
            const int entryLeft =
                log[0][0] ? ReplayLog(log[0], ReplayScope{&record, log[1], &otherVolumes, &linesRead}) : 0;
            left += entryLeft > 0 ? entryLeft : 0;
        }
    }
    ClearPathList(&otherVolumes);
    // The uninstaller, and its entry in Programs and Features, stay for the retry that
    // the closing box offers.
    if (left > 0)
        return UNINSTALL_FILES_LEFT;
    // The entry, then its files, the logs last: a run ended at any moment before leaves
    // the entry with its uninstaller and log, for a later run to complete.
    RemoveRegistryEntries(record);
    RemoveEntryFolder(record.programFiles, record.entryFolder, record.fromEntryFolder);
    RemoveEntryFolder(record.commonData, record.legacyFolder, record.fromLegacyFolder);
    if (record.packLog[0])
        DeleteLog(record.packLog);
    RemoveRunningProgram(record, failure);
    // Moved out of an earlier version's folder, the program leaves it empty.
    if (record.fromLegacyFolder)
        RemoveEntryFolder(record.commonData, record.legacyFolder, 0);
    return UNINSTALL_DONE;
}

int UninstallExitCode(int outcome)
{
    switch (outcome) {
    case UNINSTALL_DONE: return EXIT_DONE;
    case UNINSTALL_FILES_LEFT: return EXIT_FILES_LEFT;
    default: return EXIT_NO_INSTALL_LOG;
    }
}

static DWORD WINAPI UninstallThread(void*)
{
    worker.outcome = UninstallFromLog(*worker.record, &worker.failure);
    worker.ended.store(1, std::memory_order_release);
    return 0;
}

void StartUninstallThread(const InstallRecord& record)
{
    worker.record = &record;
    HANDLE thread = CreateThread(nullptr, 0, UninstallThread, nullptr, 0, nullptr);
    if (thread)
        CloseHandle(thread);  // its end is told by worker.ended
    else
        UninstallThread(nullptr);
}

void GetUninstallProgress(int* linesDone, int* lines)
{
    *linesDone = linesRead.load(std::memory_order_relaxed);
    *lines = lineCount.load(std::memory_order_relaxed);
}

int GetUninstallResult(int* outcome, Failure* failure)
{
    if (!worker.ended.load(std::memory_order_acquire))
        return 0;
    *outcome = worker.outcome;
    *failure = worker.failure;
    return 1;
}
