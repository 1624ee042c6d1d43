// A run of the install engine: one worker thread that walks the copy plan, counting the
// files and bytes (calculate mode) or copying them with the install log and its
// rollback. Its state is one record private to the engine, reached only through these
// functions, all called from one thread (the user interface's). No Windows types here,
// so the verdict over a result can be built natively too.
#pragma once
#include "base/failure.h"
#include "hosts/copy_plan.h"

struct InstallRecord;
struct SealList;

// What a run works from; both must stay as they are until the run has ended.
struct RunSetup {
    const CopyPlan* plan;
    const InstallRecord* record;  // the pack's folder, both logs, the entry written after a copy
    // The pack's list when it is sealed: every content file the walk meets must be in it,
    // every file it lists in a content folder the walk reads must be met, and a copy
    // checks each file's hash as it reads it. Marked by the walks.
    SealList* seal;
};

// What a run does with the plan.
enum RunKind {
    CALCULATE_RUN = 1,  // counts the files and bytes, and checks each drive's free space
    COPY_RUN,           // copies and logs them, and undoes its own work when it fails or stops
};

enum RunOutcome {
    RUN_DONE = 1,
    RUN_FAILED,       // rolled back (a copy); failure says why
    RUN_STOPPED,      // asked to stop; rolled back like a failure
    RUN_SPACE_SHORT,  // a count found a destination drive too small; failure names it
    RUN_REFUSED,      // no thread could be started
};

enum { STATUS_TEXT_SIZE = 1024 };

// Where the run is, as the installing page shows it.
struct RunProgress {
    int itemsDone;   // files reached so far
    int fileCount;   // what the last count found
    // "Installing <label>\n<name>"; a new run shows the last one until its first file.
    char statusText[STATUS_TEXT_SIZE];
};

// How a run ended.
struct RunResult {
    RunKind kind;
    RunOutcome outcome;
    Failure failure;                   // empty for RUN_DONE; failure.text is what the failure page shows
    int itemsDone;
    int fileCount;                     // counted by the last count run; a copy run keeps them
    unsigned long long bytesRequired;
    unsigned long long bytesCopied;    // written by a copy run
};

// Starts a run of that kind over setup's plan. A copy opens both install logs for
// appending, copies and logs every file, undoes the run's own files on a failure or a
// stop, and writes the Programs and Features entry when all went through; a count also
// checks each destination drive's free space. Returns 1. Returns 0 when another run has
// not ended yet (nothing changes: that run goes on and is what GetRunResult tells), or
// when no thread can be made (the run then ends at once as RUN_REFUSED).
int StartInstallerThread(RunKind kind, const RunSetup& setup);

// A consistent copy of the progress.
void GetRunProgress(RunProgress* progress);
// 1 once the run has ended (installDone), with how it ended in result; 0 while it runs.
int GetRunResult(RunResult* result);

// Asks the running worker to stop: within the file being copied (its partial copy is
// removed), then the run is rolled back as a failure would be. Does nothing when no
// worker runs.
void RequestWorkerStop();
// Waits up to timeoutMs for the worker thread to end. Returns 1 when none runs.
int WaitForWorker(unsigned long timeoutMs);
