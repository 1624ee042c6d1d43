// The record of one run, as the engine's own files see it: run.cpp owns the one
// instance, undoes a failed run and publishes its end; folder_copy, file_copy and
// install_log work on it through the pointer they are given.
#pragma once
#include <windows.h>
#include <stdio.h>

#include <atomic>

#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "engine/run.h"
#include "engine/space_need.h"

struct RunRecord {
    // Fixed at the start.
    RunKind kind;
    const CopyPlan* plan;
    const InstallRecord* record;
    SealList* seal;  // null, or a pack's list that is not sealed: nothing is checked

    // Between the threads. installDone is written last, once, by the worker's end: who
    // sees it set may read everything else.
    std::atomic<int> stopRequested;
    std::atomic<int> installDone;
    Lock progressLock;  // itemsDone, statusText and fileCount change together
    int itemsDone;
    char statusText[STATUS_TEXT_SIZE];
    int fileCount;

    // The worker's own until the end.
    RunOutcome outcome;
    Failure failure;
    unsigned long long bytesRequired;
    unsigned long long bytesCopied;
    FILE* packLog;        // install.log beside the program, open during a copy
    FILE* entryLog;       // its copy in the entry's folder, open beside it
    int entryFolderMade;  // by this run: its rollback takes it away again
    size_t entryLogLines;  // the entry's log's lines before this run appended to it
    unsigned long long bytesInPlace;  // of the files a copy put in place, or found there already
    unsigned long long entryBytes;    // what the entry's log lists, once the run has ended well
    FolderHold holds;     // the folders the run reads from and writes to, held until its end
    PathList createdFiles;  // what the copy created (it did not exist before): all its rollback deletes
    SpaceNeeds spaceNeeds;  // what a count found each destination folder needs

    HANDLE thread;  // the last worker, kept until the next start
};

// Before each file: statusText = "Installing <label>\n<displayName>", itemsDone + 1.
void SetWorkerStatus(RunRecord* run, const char* label, const char* displayName);
// A count's file: its size to bytesRequired and to its destination folder's need.
void CountFile(RunRecord* run, const char* destinationPath, unsigned long long size);
// 1 once the run was asked to stop.
int WorkerStopRequested(const RunRecord* run);
// 1 while nothing has failed or stopped the run.
int RunGoesOn(const RunRecord* run);
// A step has failed, or seen the stop: the run ends as outcome (RUN_FAILED or
// RUN_STOPPED) with the formatted reason (cut to 1023 characters) and error, unless it
// had ended already. Nothing is undone here: the walk stops, and the run is undone
// once, at its end. Returns 0, for the step to return.
int FailRun(RunRecord* run, RunOutcome outcome, unsigned long error, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
