#include "engine/run.h"

#include <windows.h>
#include <process.h>
#include <string.h>

#include "base/text.h"
#include "base/trace.h"
#include "engine/copy_hash.h"
#include "engine/folder_copy.h"
#include "engine/install_log.h"
#include "engine/run_record.h"
#include "engine/space_check.h"
#include "record/install_record.h"
#include "record/seal_list.h"
#include "record/uninstall_entry.h"

// The one run of the process: the worker writes it, the user interface's thread reads it
// through the functions below.
static RunRecord run;

// Traces a note of the plan, or walks one content set into its destination. Returns 0
// once the run has failed or stopped.
static int WalkStep(RunRecord* r, const CopyStep& step)
{
    if (step.note) {
        Trace(step.note, step.noteArgument);
        return 1;
    }
    char source[1024];
    FormatText(source, sizeof source, "%s\\%s", r->record->sourceFolder, step.contentSet);
    return CopyFolderContents(r, source, step);
}

// The run's last steps, on every path: the logs closed, Programs and Features told of a
// whole copy, then the end published, once, after everything it tells.
static void FinishRun(RunRecord* r)
{
    CloseInstallLog(r);
    if (r->kind == COPY_RUN && RunGoesOn(r))
        CompactInstallLogs(r);
    ClearPathList(&r->createdFiles);
    r->holds.Release();
    // Programs and Features learns of the pack before the pages learn of the end.
    if (r->kind == COPY_RUN && RunGoesOn(r))
        WriteUninstallEntry(*r->record, r->entryBytes);
    r->installDone.store(1, std::memory_order_release);
}

static unsigned __stdcall InstallerThread(void*)
{
    RunRecord* r = &run;
    const int hashing = r->kind == COPY_RUN && r->seal;
    if (!StartCopyHashing(hashing))
        FailRun(r, RUN_FAILED, GetLastError(), TEXT_INSTALL_FAILED_4118);
    if (RunGoesOn(r) && (r->kind == CALCULATE_RUN || OpenInstallLog(r))) {
        for (int i = 0; i < r->plan->stepCount; ++i) {
            if (!WalkStep(r, r->plan->steps[i]))
                break;
        }
    }
    // No file is installed before its hash was compared: the last ones are, here.
    const SealEntry* damaged = FinishCopyHashing();
    if (damaged)
        FailSealedFile(r, damaged->path);
    // A stop that came after the last file still undoes the run.
    if (RunGoesOn(r) && WorkerStopRequested(r))
        FailRun(r, RUN_STOPPED, ERROR_CANCELLED, TEXT_INSTALL_STOPPED);
    // The one place a failed or stopped copy is undone.
    if (!RunGoesOn(r))
        UnwindInstaller(r);
    // A copy that cannot fit is not offered: the failure page names the drive.
    if (r->kind == CALCULATE_RUN && RunGoesOn(r) &&
        FindShortVolume(&r->spaceNeeds, r->failure.text, sizeof r->failure.text))
        r->outcome = RUN_SPACE_SHORT;
    FinishRun(r);
    return 0;
}

static int WorkerAlive()
{
    return run.thread && WaitForSingleObject(run.thread, 0) == WAIT_TIMEOUT;
}

// Readies the record for a new run; what a run keeps from the one before stays.
static void ResetRun(RunKind kind, const RunSetup& setup)
{
    run.kind = kind;
    run.plan = setup.plan;
    run.record = setup.record;
    run.seal = setup.seal && setup.seal->sealed ? setup.seal : nullptr;
    run.stopRequested.store(0, std::memory_order_relaxed);
    run.installDone.store(0, std::memory_order_relaxed);
    {
        ScopedLock hold(run.progressLock);
        // statusText stays: until the copy's first file the page shows the count's last one.
        run.itemsDone = 0;
        if (kind == CALCULATE_RUN)
            run.fileCount = 0;
    }
    if (kind == CALCULATE_RUN)
        run.bytesRequired = 0;
    run.outcome = RUN_DONE;
    memset(&run.failure, 0, sizeof run.failure);
    run.bytesCopied = 0;
    run.bytesInPlace = 0;
    run.entryBytes = 0;
    run.spaceNeeds.count = 0;
}

int StartInstallerThread(RunKind kind, const RunSetup& setup)
{
    Trace("Starting installer thread.");
    if (WorkerAlive()) {
        // A worker that has published its end is only returning.
        if (!run.installDone.load(std::memory_order_acquire)) {
            Trace("A worker is already running");
            return 0;
        }
        WaitForSingleObject(run.thread, INFINITE);
    }
    if (run.thread) {
        CloseHandle(run.thread);
        run.thread = nullptr;
    }
    ResetRun(kind, setup);
    uintptr_t thread = _beginthreadex(nullptr, 0, InstallerThread, nullptr, 0, nullptr);
    if (!thread) {
        run.outcome = RUN_REFUSED;
        Fail(&run.failure, GetLastError(), 0, TEXT_INSTALL_STOPPED);
        FinishRun(&run);
        return 0;
    }
    run.thread = reinterpret_cast<HANDLE>(thread);
    return 1;
}

void GetRunProgress(RunProgress* progress)
{
    ScopedLock hold(run.progressLock);
    progress->itemsDone = run.itemsDone;
    progress->fileCount = run.fileCount;
    CopyText(progress->statusText, sizeof progress->statusText, run.statusText);
}

int GetRunResult(RunResult* result)
{
    if (!run.installDone.load(std::memory_order_acquire))
        return 0;
    result->kind = run.kind;
    result->outcome = run.outcome;
    result->failure = run.failure;
    result->bytesRequired = run.bytesRequired;
    result->bytesCopied = run.bytesCopied;
    ScopedLock hold(run.progressLock);
    result->itemsDone = run.itemsDone;
    result->fileCount = run.fileCount;
    return 1;
}

void RequestWorkerStop()
{
    if (WorkerAlive())
        run.stopRequested.store(1, std::memory_order_release);
}

int WaitForWorker(unsigned long timeoutMs)
{
    return !run.thread || WaitForSingleObject(run.thread, timeoutMs) == WAIT_OBJECT_0;
}
