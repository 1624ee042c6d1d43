#include "engine/install_log.h"

#include <windows.h>
#include <io.h>
#include <stdarg.h>
#include <string.h>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "engine/effect_name.h"
#include "engine/run_record.h"
#include "hosts/effect_folders.h"
#include "uninstall/log_line.h"
#include "uninstall/log_reader.h"
#include "uninstall/uninstall_entry.h"

// A run that ended abruptly (or another tool) may have left the last line without its
// line end; this run's first line must not be joined to it.
static void EndLastLine(const char* path)
{
    ScopedHandle log(OpenWithoutLink(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
    if (!log.Valid())
        return;
    char last = '\n';
    DWORD got = 0;
    if (SetFilePointer(log.Get(), -1, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
        ReadFile(log.Get(), &last, 1, &got, nullptr) && got == 1 && last != '\n') {
        const char* end = last == '\r' ? "\n" : "\r\n";
        DWORD written;
        WriteFile(log.Get(), end, static_cast<DWORD>(strlen(end)), &written, nullptr);
    }
}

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
static void RemoveStaleTemporaries(const RunRecord* run, const char* logPath)
{
    PathList listed = {};
    CollectListedFiles(logPath, &listed);
    for (size_t i = 0; i < listed.count; ++i) {
        const char* full = PathListAt(&listed, i);
        if (!IsTemporaryPath(full) || GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES)
            continue;
        const CopyStep* step = StepHolding(run->plan, full);
        char root[PLAN_PATH_SIZE];
        if (step && FormatText(root, sizeof root, "%.*s", step->trustedLength, step->destination) &&
            LinkFreeBelow(root, full) && DeleteFileA(full))
            Trace("Left by an earlier run, removed: %s", full);
    }
    ClearPathList(&listed);
}

// The log's copy that the entry's uninstaller reads, in the uninstall folder that only
// administrators can write: made, with the folder, when missing.
static int OpenUninstallLog(RunRecord* run)
{
    char entryName[1024], common[MAX_PATH], path[MAX_PATH];
    if (!EntryName(run->programName, run->volumeName, entryName, sizeof entryName) ||
        !UninstallFolderOf(entryName, run->uninstallFolder, sizeof run->uninstallFolder) ||
        !FormatText(path, sizeof path, "%s\\install.log", run->uninstallFolder) || !GetCommonDataFolder(common)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    run->uninstallFolderMade = GetFileAttributesA(run->uninstallFolder) == INVALID_FILE_ATTRIBUTES;
    if (!MakeFolders(common, run->uninstallFolder, 1))
        return 0;
    EndLastLine(path);
    run->uninstallLogFile = OpenStreamWithoutLink(path, "a", OPEN_ALWAYS);
    return run->uninstallLogFile != nullptr;
}

int OpenInstallLog(RunRecord* run)
{
    Trace("Install log location - calculate mode is %d", 0);
    char path[1024];
    FormatText(path, sizeof path, "%s\\install.log", run->sourceFolder);
    Trace("Install Log is %s", path);
    if (!LinkFreeBelow(run->sourceFolder, path)) {
        UnwindInstaller(run, RUN_FAILED, GetLastError(), TEXT_LINK_REFUSED_4118, path);
        return 0;
    }
    EndLastLine(path);
    RemoveStaleTemporaries(run, path);
    run->installLogFile = OpenStreamWithoutLink(path, "a", OPEN_ALWAYS);
    if (run->installLogFile && OpenUninstallLog(run))
        return 1;
    run->outcome = RUN_FAILED;
    Fail(&run->failure, GetLastError(), 1, "Could not open log file for writing");
    CloseInstallLog(run);
    return 0;
}

static int WriteLine(FILE* log, const char* line)
{
    return !log || (fputs(line, log) >= 0 && fflush(log) == 0);
}

int WriteInstallLogLine(RunRecord* run, const char* path)
{
    if (!run->installLogFile)
        return 1;
    // In UTF-8, whatever the process's code page: the uninstaller reads it back either way.
    char line[1024], encoded[3 * sizeof line];
    return FormatText(line, sizeof line, "*%s\n", path) && EncodeUtf8(line, encoded, sizeof encoded) &&
           WriteLine(run->installLogFile, encoded) && WriteLine(run->uninstallLogFile, encoded);
}

void CloseInstallLog(RunRecord* run)
{
    if (run->installLogFile)
        fclose(run->installLogFile);
    if (run->uninstallLogFile)
        fclose(run->uninstallLogFile);
    run->installLogFile = run->uninstallLogFile = nullptr;
}

// True when path names the file open as stream (same volume and file index).
static int IsOpenFile(FILE* stream, const char* path)
{
    HANDLE open = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    ScopedHandle other(CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    if (!other.Valid())
        return 0;
    BY_HANDLE_FILE_INFORMATION a, b;
    return GetFileInformationByHandle(open, &a) && GetFileInformationByHandle(other.Get(), &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

int UnwindInstaller(RunRecord* run, RunOutcome outcome, unsigned long error, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatTextV(run->failure.text, sizeof run->failure.text, format, args);
    va_end(args);
    run->failure.error = error;
    run->outcome = outcome;
    Trace("UNWIND INSTALLER: %s", run->failure.text);
    // A count copied nothing, so nothing is undone; the space check still ends on the failure page.
    if (!run->installLogFile)
        return 0;
    // Only what this run created goes: an earlier install, or another pack's file of
    // the same name, stays. The log keeps every line.
    for (size_t i = run->createdFiles.count; i-- > 0;)
        DeleteFileA(PathListAt(&run->createdFiles, i));
    ClearPathList(&run->createdFiles);
    char stale[1024];
    FormatText(stale, sizeof stale, "%s\\install.log", run->installFolder);
    // When installFolder is the executable's folder this is the log just written.
    int keep = IsOpenFile(run->installLogFile, stale);
    CloseInstallLog(run);
    if (!keep)
        DeleteFileA(stale);
    // An uninstall folder this run made holds nothing of an earlier install.
    char uninstallLog[MAX_PATH];
    if (run->uninstallFolderMade &&
        FormatText(uninstallLog, sizeof uninstallLog, "%s\\install.log", run->uninstallFolder)) {
        DeleteFileA(uninstallLog);
        RemoveDirectoryA(run->uninstallFolder);
    }
    return 1;
}
