// The install worker: one thread per run, counting (calculate mode) or copying, and
// the globals through which it tells the pages how far it is and how it ended.
#pragma once
#include <stddef.h>
#include <stdio.h>

#include <atomic>

// Published in this order: failureText, then installFailed, then installDone (release
// stores); a page reads installDone first (acquire), then the rest.
extern std::atomic<int> calculateMode;  // set by a page before it starts the worker
extern std::atomic<int> installDone;
extern std::atomic<int> installFailed;
extern std::atomic<int> itemsDone;      // files handled so far; written with statusText
extern char statusText[1024];           // "Installing <label>\n<name>", under the status lock
extern char failureText[1024];         // through SetFailureText and GetFailureText
extern FILE* installLogFile;            // the open install log (worker thread only)
// The files the running copy created (they did not exist when it reached them): what
// its rollback deletes, and all it deletes. Worker thread only.
struct PathList;
extern PathList createdFiles;

// Set by a calculation that found a destination drive too small (its failure), and by
// a copy run: the bytes it wrote. Read once the worker has ended.
extern int spaceTooSmall;
extern unsigned long long bytesCopied;

// The running worker's copy of calculateMode, taken once at its start: the engine's
// steps follow it, so a page changing calculateMode cannot switch a run half-way.
extern int workerCalculateMode;

// Starts InstallerThread; its handle is kept, so that the next start and
// WaitForWorker know when it has wholly ended. Returns 1. Returns 0 after publishing
// the failure "A problem was encountered during installation." when a worker is still
// running or the thread cannot be started. UI thread only, like WaitForWorker.
int StartInstallerThread();
unsigned __stdcall InstallerThread(void* unused);

// Asks the running worker to stop: within the file being copied (its partial copy is
// removed), then the run is rolled back as a failure would be. Does nothing when no
// worker runs.
void RequestWorkerStop();
// Waits up to timeoutMs for the running worker to end. Returns 1 when none runs.
int WaitForWorker(unsigned long timeoutMs);
// 1 once RequestWorkerStop was called for the current run.
int WorkerStopRequested();

// failureText is written and read under the status lock: a refused start may write
// it while a worker does.
void SetFailureText(const char* text);
void GetFailureText(char* text, size_t size);

// For the installing page: a consistent copy of statusText and itemsDone.
void GetWorkerProgress(char* text, size_t size, int* items);
// Before each file: statusText = "Installing <label>\n<displayName>", itemsDone + 1.
void SetWorkerStatus(const char* label, const char* displayName);

// Ends the run for the pages: a calculate run clears calculateMode first, then
// installFailed is set when failed, and installDone last.
void PublishRunEnd(int failed);
