#include "engine/install_log.h"

#include <windows.h>

#include <string.h>

#include "base/code_page.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "engine/effect_name.h"
#include "engine/run_record.h"
#include "record/install_record.h"
#include "record/log_file.h"

// The plan's step whose destination folder holds path directly, or null.
static const CopyStep* StepHolding(const CopyPlan* plan, const char* path)
{
    for (int i = 0; plan && i < plan->stepCount; ++i) {
        const CopyStep& step = plan->steps[i];
        if (!step.note && ParentFolderIs(path, step.destination))
            return &step;
    }
    return nullptr;
}

// A run that ended abruptly may have left a temporary file behind: its log line finds
// it in a destination of the plan, and it goes, so that no name is ever used twice.
static void RemoveStaleTemporaries(const RunRecord* run)
{
    PathList listed = {};
    CollectListedFiles(run->record->packLog, &listed);
    for (size_t i = 0; i < listed.count; ++i) {
        const char* full = PathListAt(&listed, i);
        if (!IsTemporaryPath(full) || GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES)
            continue;
        const CopyStep* step = StepHolding(run->plan, full);
        char root[PLAN_PATH_SIZE];
        FolderHold folder;
        if (step && FormatText(root, sizeof root, "%.*s", step->trustedLength, step->destination) &&
            folder.Hold(root, step->destination) && DeleteFileA(full))
            Trace("Left by an earlier run, removed: %s", full);
    }
    ClearPathList(&listed);
}

// The log's copy that the entry's uninstaller reads, in the entry's folder below Program
// Files, where only administrators can write: made, with the folder, when missing.
static int OpenEntryLog(RunRecord* run)
{
    const InstallRecord& record = *run->record;
    if (!record.entryLog[0]) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    run->entryFolderMade = GetFileAttributesA(record.entryFolder) == INVALID_FILE_ATTRIBUTES;
    if (!run->holds.Make(record.programFiles, record.entryFolder, 0))
        return 0;
    run->entryLogLines = CountLogLines(record.entryLog);
    run->entryLog = OpenLogForAppending(record.entryLog);
    return run->entryLog != nullptr;
}

int OpenInstallLog(RunRecord* run)
{
    const InstallRecord& record = *run->record;
    Trace("Install log location - calculate mode is %d", 0);
    Trace("Install Log is %s", record.packLog);
    if (record.packLog[0] && !LinkFreeBelow(record.sourceFolder, record.packLog))
        return FailRun(run, RUN_FAILED, GetLastError(), TEXT_LINK_REFUSED_4118, record.packLog);
    if (record.packLog[0])
        run->packLog = OpenLogForAppending(record.packLog);
    else
        SetLastError(ERROR_FILENAME_EXCED_RANGE);  // the folder is too deep for its log
    if (run->packLog) {
        RemoveStaleTemporaries(run);
        if (OpenEntryLog(run))
            return 1;
    }
    // Told at once: the user can do something about it (free the log, say).
    run->outcome = RUN_FAILED;
    Fail(&run->failure, GetLastError(), 1, "Could not open log file for writing");
    CloseInstallLog(run);
    return 0;
}

int WriteInstallLogLine(RunRecord* run, const char* path)
{
    const InstallRecord& record = *run->record;
    const char* folder = !AppendLogLine(run->packLog, path)    ? record.packFolder
                         : !AppendLogLine(run->entryLog, path) ? record.entryFolder
                                                                : nullptr;
    if (!folder)
        return 1;
    // The disk that is full is the log's, not the effect's.
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        FailRun(run, RUN_FAILED, error, TEXT_DISK_FULL_4118, folder);
    SetLastError(error);
    return 0;
}

void CloseInstallLog(RunRecord* run)
{
    if (run->packLog)
        fclose(run->packLog);
    if (run->entryLog)
        fclose(run->entryLog);
    run->packLog = run->entryLog = nullptr;
}

// Lines that name nothing to uninstall go: a temporary name that is gone again (its
// replace completed, or it was cleared away), and a file only earlier runs listed that is
// gone. The bytes of such a file still there are added to the count at context, when
// given.
static int DropGone(const char* line, int earlierOnly, void* context)
{
    char text[3 * LOG_LINE_SIZE];
    if (!DecodeFileText(line, strlen(line), text, sizeof text) || text[0] != '*')
        return 0;
    const int temporary = IsTemporaryPath(text + 1);
    if (!temporary && !earlierOnly)
        return 0;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(text + 1, GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (!temporary && context)
        *static_cast<unsigned long long*>(context) += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                                     data.nFileSizeLow;
    return 0;
}

void CompactInstallLogs(RunRecord* run)
{
    const InstallRecord& record = *run->record;
    if (record.packLog[0] && !CompactLog(record.packLog, DropGone, nullptr))
        TraceError("Log kept as it was, not compacted", GetLastError());
    unsigned long long earlierBytes = 0;
    if (CompactLog(record.entryLog, DropGone, &earlierBytes, run->entryLogLines)) {
        run->entryBytes = run->bytesInPlace + earlierBytes;
    } else {
        TraceError("Log kept as it was, not compacted", GetLastError());
        run->entryBytes = ListedBytes(record.entryLog);
    }
}

int UnwindInstaller(RunRecord* run)
{
    // A count copied nothing, so nothing is undone.
    if (!run->packLog)
        return 0;
    const InstallRecord& record = *run->record;
    // Only what this run created goes: an earlier install, or another pack's file of
    // the same name, stays. The log keeps every line.
    for (size_t i = run->createdFiles.count; i-- > 0;)
        DeleteFileA(PathListAt(&run->createdFiles, i));
    ClearPathList(&run->createdFiles);
    CloseInstallLog(run);
    // An entry folder this run made holds nothing of an earlier install; it can go once
    // the run no longer holds it.
    run->holds.Release();
    if (run->entryFolderMade && record.entryLog[0]) {
        DeleteFileA(record.entryLog);
        RemoveDirectoryA(record.entryFolder);
    }
    return 1;
}
