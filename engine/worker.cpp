#include "engine/worker.h"

#include <windows.h>
#include <process.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "engine/path_list.h"
#include "engine/install_log.h"
#include "engine/space_check.h"
#include "engine/space_need.h"
#include "hosts/effect_targets.h"
#include "uninstall/uninstall_entry.h"

std::atomic<int> calculateMode;
std::atomic<int> installDone;
std::atomic<int> installFailed;
std::atomic<int> itemsDone;
char statusText[1024];
char failureText[1024];
FILE* installLogFile;
PathList createdFiles;
int workerCalculateMode;
int spaceTooSmall;
unsigned long long bytesCopied;

static std::atomic<int> stopRequested;
// Set by the run's first PublishRunEnd, so the worker's end does not publish twice.
static int runEnded;
// The last worker's thread, kept until the next start (UI thread only): signalled
// once that worker has wholly ended.
static HANDLE workerThread;

// The status lock lives for the whole process; made before main runs.
static CRITICAL_SECTION statusLock;
static struct StatusLockInit {
    StatusLockInit() { InitializeCriticalSection(&statusLock); }
} statusLockInit;

void SetWorkerStatus(const char* label, const char* displayName)
{
    EnterCriticalSection(&statusLock);
    FormatText(statusText, sizeof statusText, "Installing %s\n%s", label, displayName);
    itemsDone.fetch_add(1, std::memory_order_release);
    LeaveCriticalSection(&statusLock);
}

void GetWorkerProgress(char* text, size_t size, int* items)
{
    EnterCriticalSection(&statusLock);
    CopyText(text, size, statusText);
    *items = itemsDone.load(std::memory_order_acquire);
    LeaveCriticalSection(&statusLock);
}

void SetFailureText(const char* text)
{
    EnterCriticalSection(&statusLock);
    CopyText(failureText, sizeof failureText, text);
    LeaveCriticalSection(&statusLock);
}

void GetFailureText(char* text, size_t size)
{
    EnterCriticalSection(&statusLock);
    CopyText(text, size, failureText);
    LeaveCriticalSection(&statusLock);
}

void PublishRunEnd(int failed)
{
    runEnded = 1;
    // Cleared before installDone: a page that sees the end may start the next run.
    if (workerCalculateMode)
        calculateMode.store(0, std::memory_order_release);
    if (failed)
        installFailed.store(1, std::memory_order_release);
    installDone.store(1, std::memory_order_release);
}

static void PublishStartFailure()
{
    SetFailureText("A problem was encountered during installation.");
    calculateMode.store(0, std::memory_order_release);
    installFailed.store(1, std::memory_order_release);
    installDone.store(1, std::memory_order_release);
}

// After a step: stop at once when the step failed (the rollback has run).
static int RunGoesOn()
{
    return !installFailed.load(std::memory_order_acquire);
}

unsigned __stdcall InstallerThread(void*)
{
    workerCalculateMode = calculateMode.load(std::memory_order_acquire);
    ClearPathList(&createdFiles);
    spaceTooSmall = 0;
    bytesCopied = 0;
    if (workerCalculateMode)
        ResetSpaceNeeds();
    OpenInstallLog();
    if (RunGoesOn()) {
        Trace("Installing styles, MODE_EFFECTPACK");
        InstallStyles("styles_kestavo", 0, 1);
    }
    if (RunGoesOn())
        InstallStyles("styles_orlen", 1, 1);
    if (RunGoesOn()) {
        Trace("Installing transitions, MODE_EFFECTPACK");
        InstallTransitions("transitions_kestavo", 0, 1);
    }
    if (RunGoesOn())
        InstallTransitions("transitions_orlen", 1, 1);
    // A stop that came after the last file still undoes the run.
    if (RunGoesOn() && WorkerStopRequested())
        UnwindInstaller(TEXT_INSTALL_STOPPED);
    // A copy that cannot fit is not offered: the failure page names the drive.
    char shortText[1024];
    if (workerCalculateMode && RunGoesOn() && FindShortVolume(shortText, sizeof shortText)) {
        spaceTooSmall = 1;
        SetFailureText(shortText);
        PublishRunEnd(1);
    }
    if (installLogFile) {
        fclose(installLogFile);
        installLogFile = nullptr;
    }
    ClearPathList(&createdFiles);
    // Programs and Features learns of the pack before the pages learn of the end.
    if (!workerCalculateMode && !runEnded)
        WriteUninstallEntry(bytesCopied);
    if (!runEnded)
        PublishRunEnd(0);
    return 0;
}

static int WorkerAlive()
{
    return workerThread && WaitForSingleObject(workerThread, 0) == WAIT_TIMEOUT;
}

int StartInstallerThread()
{
    Trace("Starting installer thread.");
    if (WorkerAlive()) {
        // One worker at a time: two would share the log and the globals.
        Trace("A worker is already running");
        PublishStartFailure();
        return 0;
    }
    if (workerThread) {
        CloseHandle(workerThread);
        workerThread = nullptr;
    }
    runEnded = 0;
    stopRequested.store(0, std::memory_order_relaxed);
    installFailed.store(0, std::memory_order_release);
    uintptr_t thread = _beginthreadex(nullptr, 0, InstallerThread, nullptr, 0, nullptr);
    if (!thread) {
        PublishStartFailure();
        return 0;
    }
    workerThread = reinterpret_cast<HANDLE>(thread);
    return 1;
}

void RequestWorkerStop()
{
    if (WorkerAlive())
        stopRequested.store(1, std::memory_order_release);
}

int WorkerStopRequested()
{
    return stopRequested.load(std::memory_order_acquire);
}

int WaitForWorker(unsigned long timeoutMs)
{
    return !workerThread || WaitForSingleObject(workerThread, timeoutMs) == WAIT_OBJECT_0;
}
