/*
 * Keeps the run record's progress and failure state as the worker's steps change it.
 * SetWorkerStatus and CountFile update the counters the user interface reads under progressLock,
 * while FailRun records only the first failure or stop and leaves later reasons unrecorded.
 */
#include "engine/run_record.h"

#include <stdarg.h>

#include "base/text.h"
#include "base/trace.h"

void SetWorkerStatus(RunRecord* run, const char* label, const char* displayName)
{
    ScopedLock hold(run->progressLock);
    FormatText(run->statusText, sizeof run->statusText, "Installing %s\n%s", label, displayName);
    ++run->itemsDone;
}

void CountFile(RunRecord* run, const char* destinationPath, unsigned long long size)
{
    {
        ScopedLock hold(run->progressLock);
        ++run->fileCount;
    }
    run->bytesRequired += size;
    AddSpaceNeed(&run->spaceNeeds, destinationPath, size);
}

int WorkerStopRequested(const RunRecord* run)
{
    return run->stopRequested.load(std::memory_order_acquire);
}

int RunGoesOn(const RunRecord* run)
{
    return run->outcome == RUN_DONE;
}

int FailRun(RunRecord* run, RunOutcome outcome, unsigned long error, const char* format, ...)
{
    // Once the outcome has left RUN_DONE, a later failure returns here, so the first reason, error
    // and outcome stay.
    if (!RunGoesOn(run))
        return 0;
    va_list args;
    va_start(args, format);
    FormatTextV(run->failure.text, sizeof run->failure.text, format, args);
    va_end(args);
    run->failure.error = error;
    run->outcome = outcome;
    Trace("UNWIND INSTALLER: %s", run->failure.text);
    return 0;
}
