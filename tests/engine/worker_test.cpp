// The worker thread: what it publishes and in which order, the mode it keeps, one
// worker at a time, stopping it, and totals past 2 GiB. (Which files each run counts
// and copies: effect_targets_test.cpp.)
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/install_log.h"
#include "engine/worker.h"
#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

// The generic text that Failure() returns after a refused start or a stopped run.
const char kProblem[] = "A problem was encountered during installation.";

using WorkerTest = EngineTest;

// Repeated twenty times because the order is a race: the test spins on installDone with acquire
// loads, then expects calculateMode already 0, so the worker must clear the mode before it
// releases installDone.
TEST_F(WorkerTest, CalculateModeIsClearedBeforeTheEndIsPublished)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_orlen", {"O1.fvh", "O2.fvh"});
    for (int run = 0; run < 20; ++run) {
        installerState->fileCount = 0;
        calculateMode = 1;
        installDone = 0;
        // A return of 1 means a worker was started; 0 means the start was refused, as the
        // one-worker test shows.
        ASSERT_EQ(StartInstallerThread(), 1);
        int seenSet = 0;
        while (!installDone.load(std::memory_order_acquire))
            ;
        seenSet = calculateMode.load(std::memory_order_acquire);
        EXPECT_EQ(seenSet, 0) << run;
        EXPECT_EQ(installerState->fileCount, 2);
        // Waits for the worker to end before the next round, so the next StartInstallerThread
        // finds no worker still running.
        ASSERT_TRUE(WaitForWorker(10000));
    }
}

// Clearing calculateMode during a counting run must not turn it into a copy run: the run must
// still count all 400 files, create no Styles folder and write no log.
TEST_F(WorkerTest, RunKeepsTheModeItStartedWith)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i)
        names.push_back("effect" + std::to_string(i) + ".fvh");
    AddContent("styles_orlen", names, "");
    // The flag must change while the run goes on; a run that ended first proves
    // nothing, so that case is tried again.
    bool changedMidRun = false;
    for (int attempt = 0; attempt < 10 && !changedMidRun; ++attempt) {
        itemsDone = 0;
        installerState->fileCount = 0;
        calculateMode = 1;
        installDone = 0;
        ASSERT_EQ(StartInstallerThread(), 1);
        // Spins until the worker has handled its first item or ended, so the flag changes only
        // after the run has read its mode.
        while (itemsDone.load() == 0 && !installDone.load())
            ;
        calculateMode = 0;  // as the installing page would for its own run
        // The round proves something only if the run had neither ended nor handled all 400 items
        // when the flag changed.
        changedMidRun = !installDone.load() && itemsDone.load() < 400;
        ASSERT_TRUE(WaitUntil([] { return installDone.load() != 0; }, 60000));
        ASSERT_TRUE(WaitForWorker(10000));
        EXPECT_EQ(installFailed.load(), 0);
        EXPECT_EQ(installerState->fileCount, 400);
        EXPECT_FALSE(PathExists(SharedFolder("Styles")));
        EXPECT_FALSE(PathExists(LogPath()));
    }
    EXPECT_TRUE(changedMidRun);
}

// The counting run must publish TEXT_INSTALL_FAILED_4118 and set installFailed, clear the mode,
// leave the file named in the old log in place, and show no message box.
TEST_F(WorkerTest, FailureInCalculateModeIsPublishedWithoutReplayOrBox)
{
    // A folder whose "styles" fits the destination buffer, but whose files do not.
    std::string longHost = installRoot.Path() + "\\" + std::string(249 - installRoot.Path().size(), 'h') + "\\";
    // The length is root + 1 + (249 - root) + 1 = 251 whatever the root's length.
    ASSERT_EQ(longHost.size(), 251u);
    AddHost(SKU_ORLEN, 2500, longHost);
    AddContent("styles_orlen", {"O1.fvh"});
    AddContent("transitions_orlen", {"TO.fvv"});
    // A log from an earlier run names listed.lvs; the test expects the failing counting run to
    // leave that file where it is.
    WriteWholeFile(LogPath(), "*" + installRoot.Join("listed.lvs") + "\r\n");
    installRoot.Write("listed.lvs", "kept: a calculation replays nothing");
    ASSERT_TRUE(RunWorker(true));
    EXPECT_EQ(Failure(), TEXT_INSTALL_FAILED_4118);
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(calculateMode.load(), 0);
    EXPECT_TRUE(installRoot.Exists("listed.lvs"));
    // Passes only if this process shows no message box within the given wait.
    EXPECT_TRUE(NoMessageBox(GetCurrentProcessId(), 300));
}

// A Kestavo host at build 3000 copies styles_kestavo and then styles_orlen into the shared Styles
// folder, so a failure on the last orlen style comes after K1, K2 and O1 are copied.
TEST_F(WorkerTest, FailureInStepTwoStopsTheRunAndUndoesStepsOneAndTwo)
{
    AddHost(SKU_KESTAVO, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_kestavo", {"K1.fvh", "K2.fvh"});
    AddContent("styles_orlen", {"O1.fvh", "O2.fvh"});
    AddContent("transitions_orlen", {"TO.fvv"});
    // The held destination is the last styles_orlen entry in EntryOrder, cut to its first two
    // characters plus ".lvs", the name the copy gives that file.
    std::string held = SharedFolder("Styles\\" + EntryOrder(pack.Join("styles_orlen")).back().substr(0, 2) + ".lvs");
    {
        // The open handle makes the copy onto that destination fail; it is released only after
        // RunWorker returns.
        HeldFile hold(held);
        ASSERT_TRUE(RunWorker(false));
    }
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(EntryOrder(SharedFolder("Styles")).size(), 1u);  // the held file only
    // The failure in the styles step means the transitions step never creates its folder.
    EXPECT_FALSE(PathExists(SharedFolder("Transitions")));
    EXPECT_EQ(LogLines().size(), 5u);  // K1, K2, O1, the held file and its temporary copy
}

TEST_F(WorkerTest, SizesPast2GiBDoNotWrap)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_orlen", {"small.fvh"}, "12345");
    // 5 << 30 is 5368709120 bytes.
    const unsigned long long big = 5ull << 30;  // past 32 bits too
    WriteSparseFile(pack.Join("styles_orlen\\big.fvh"), big);
    ASSERT_TRUE(RunWorker(true));
    EXPECT_EQ(installerState->fileCount, 2);
    // 5368709120 + 5 = 5368709125 needs more than 32 bits, so a 32-bit total would wrap here.
    EXPECT_EQ(installerState->bytesRequired, big + 5);
}

TEST_F(WorkerTest, SecondWorkerIsRefusedWhileOneRuns)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_orlen", {"O1.fvh"});
    // With a folder where the log file goes, the worker stops at its error box and stays alive
    // while a second start is tried.
    pack.MakeFolder("install.log");  // holds the first worker in its error box
    calculateMode = 0;
    installDone = 0;
    ASSERT_EQ(StartInstallerThread(), 1);
    MessageBoxInfo box;
    ASSERT_TRUE(WaitForMessageBox(GetCurrentProcessId(), 10000, &box));
    // A wait of 0 returns 0 while the worker is still running.
    EXPECT_EQ(WaitForWorker(0), 0);

    calculateMode = 1;
    installDone = 0;
    installFailed = 0;
    // The refused start still publishes an ended, failed run, with the generic text, installFailed
    // and installDone set and calculateMode cleared, so a page waiting on installDone sees an end.
    EXPECT_EQ(StartInstallerThread(), 0);
    EXPECT_EQ(Failure(), kProblem);
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(installDone.load(), 1);
    EXPECT_EQ(calculateMode.load(), 0);

    // Answering the box lets the first worker end; once the folder is gone the next copy run
    // writes its log, one line for O1.fvh.
    AnswerMessageBox(box.window, IDOK);
    ASSERT_TRUE(WaitForWorker(10000));
    // Once it has ended, the next run starts as usual.
    RemoveDirectoryA(LogPath().c_str());
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(WorkerTest, StopRequestEndsTheRunBeforeItsNextFileAndRollsItBack)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("effect" + std::to_string(i) + ".fvh");
    AddContent("styles_orlen", names, std::string(20000, 'e'));
    AddContent("transitions_orlen", {"TO.fvv"});
    // The request made with no worker running must not stop the worker started next.
    RequestWorkerStop();  // no worker yet: nothing to stop
    calculateMode = 0;
    installDone = 0;
    ASSERT_EQ(StartInstallerThread(), 1);
    // Waits for at least three items so the stop request arrives mid-run; 300 files of 20000 bytes
    // each keep the run going long enough.
    while (itemsDone.load() < 3 && !installDone.load())
        ;
    RequestWorkerStop();
    ASSERT_TRUE(WaitForWorker(30000));
    EXPECT_EQ(installDone.load(), 1);
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(Failure(), kProblem);
    int handled = itemsDone.load();
    EXPECT_LT(handled, 300);
    EXPECT_TRUE(EntryOrder(SharedFolder("Styles")).empty());
    EXPECT_FALSE(PathExists(SharedFolder("Transitions")));
    // Each file handled before the stop left one log line, and the rollback removed every one of
    // them from Styles.
    EXPECT_EQ(static_cast<int>(LogLines().size()), handled);
    // The request belongs to that run only.
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    // The next run is not stopped: 300 styles plus one transition make itemsDone 301.
    EXPECT_EQ(itemsDone.load(), 301);
}

// A writer thread alternates two labels, each with its count as the second line, odd counts with
// "Slide Styles"; the reader checks each snapshot against the label its count implies, so a text
// and a count from different updates show as a mismatch.
TEST_F(WorkerTest, ProgressCopyNeverPairsATextWithAnotherCount)
{
    std::atomic<bool> stop{false};
    itemsDone = 0;
    std::thread writer([&] {
        for (int i = 1; i <= 20000 && !stop; ++i)
            SetWorkerStatus(i % 2 ? "Slide Styles" : "Transitions for Kestavo", std::to_string(i).c_str());
    });
    int mismatches = 0;
    for (int n = 0; n < 20000; ++n) {
        char text[1024];
        int items = -1;
        GetWorkerProgress(text, sizeof text, &items);
        // itemsDone was reset to 0 before the writer started, so 0 means no status set yet and is
        // skipped.
        if (items == 0)
            continue;
        // For example items 7 must come with "Installing Slide Styles\n7" and items 8 with
        // "Installing Transitions for Kestavo\n8".
        std::string expected = std::string("Installing ") + (items % 2 ? "Slide Styles" : "Transitions for Kestavo") +
                               "\n" + std::to_string(items);
        mismatches += expected != text;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace lvfx
