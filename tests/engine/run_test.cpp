// A run's contract: it is started (counting or copying), can be stopped at any moment,
// and ends with one result; its progress is read as one consistent snapshot. (Which
// files each run counts and copies: plan_walk_test.cpp.)
#include <string>
#include <vector>

#include "engine/install_log.h"
#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

class RunTest : public EngineTest {
protected:
    // One host that reads the shared folders, and count effects of size bytes each.
    void AddPack(int count, size_t size)
    {
        AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("effect" + std::to_string(i) + ".fvh");
        AddContent("styles_orlen", names, std::string(size, 'e'));
        AddContent("transitions_orlen", {"TO.fvv"});
    }
    // Every file of the run on disk is in the log, and nothing of it is left when it stopped.
    void ExpectWholeOrNothing(const char* when)
    {
        std::vector<std::string> styles = EntryOrder(SharedFolder("Styles"));
        if (result.outcome == RUN_DONE) {
            EXPECT_EQ(styles.size(), 300u) << when;
            EXPECT_TRUE(PathExists(SharedFolder("Transitions\\TO.lvt"))) << when;
        } else {
            EXPECT_EQ(result.outcome, RUN_STOPPED) << when;
            EXPECT_EQ(FailureText(), TEXT_INSTALL_STOPPED) << when;
            EXPECT_TRUE(styles.empty()) << when;
            EXPECT_FALSE(PathExists(SharedFolder("Transitions\\TO.lvt"))) << when;
        }
        if (PathExists(LogPath())) {
            EXPECT_GE(LogLines().size(), styles.size()) << when;
        }
    }
};

TEST_F(RunTest, StopAtAnyMomentLeavesTheWholeCopyOrNothingOfIt)
{
    AddPack(300, 20000);
    RequestWorkerStop();  // no worker: nothing to stop
    // Stopped at once, after some files, and after the end.
    for (int stopAfter : {0, 1, 50, 299, 100000}) {
        ClearSharedFolders();
        DeleteFileA(LogPath().c_str());
        ASSERT_EQ(StartRun(false), 1);
        RunProgress progress;
        do
            GetRunProgress(&progress);
        while (progress.itemsDone < stopAfter && !GetRunResult(&result));
        RequestWorkerStop();
        ASSERT_TRUE(WaitForWorker(30000));
        ASSERT_TRUE(GetRunResult(&result));
        ExpectWholeOrNothing(std::to_string(stopAfter).c_str());
    }
    // The request belongs to its run only.
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_DONE);
    EXPECT_EQ(result.itemsDone, 301);
}

TEST_F(RunTest, StartWhileARunGoesOnIsRefusedAndChangesNothing)
{
    AddPack(300, 20000);
    ASSERT_EQ(StartRun(false), 1);
    RunProgress progress;
    do
        GetRunProgress(&progress);
    while (progress.itemsDone < 2 && !GetRunResult(&result));
    // The plan the run walks, not rebuilt under it.
    EXPECT_EQ(StartInstallerThread(CALCULATE_RUN, RunSetup{&plan, &installerState->record, nullptr}), 0);
    ASSERT_TRUE(WaitForWorker(30000));
    ASSERT_TRUE(GetRunResult(&result));
    EXPECT_EQ(result.kind, COPY_RUN);
    EXPECT_EQ(result.outcome, RUN_DONE);
    EXPECT_EQ(EntryOrder(SharedFolder("Styles")).size(), 300u);
}

TEST_F(RunTest, ProgressNeverPairsAStatusWithAnotherFilesCount)
{
    AddPack(300, 100);
    std::vector<std::string> order = EntryOrder(pack.Join("styles_orlen"));
    ASSERT_EQ(StartRun(false), 1);
    int mismatches = 0, seen = 0;
    RunProgress progress;
    while (!GetRunResult(&result)) {
        GetRunProgress(&progress);
        if (progress.itemsDone < 1 || progress.itemsDone > 300)
            continue;
        const std::string& name = order[progress.itemsDone - 1];
        mismatches += progress.statusText != "Installing Slide Styles\n" + name.substr(0, name.size() - 4);
        ++seen;
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(result.outcome, RUN_DONE);
}

TEST_F(RunTest, FailureInCalculateModeEndsTheCountWithoutReplayOrBox)
{
    // A folder whose "styles" fits the destination buffer, but whose files do not.
    std::string longHost = installRoot.Path() + "\\" + std::string(249 - installRoot.Path().size(), 'h') + "\\";
    ASSERT_EQ(longHost.size(), 251u);
    AddHost(SKU_ORLEN, 2500, longHost);
    AddContent("styles_orlen", {"O1.fvh"});
    AddContent("transitions_orlen", {"TO.fvv"});
    WriteWholeFile(LogPath(), "*" + installRoot.Join("listed.lvs") + "\r\n");
    installRoot.Write("listed.lvs", "kept: a calculation replays nothing");
    ASSERT_TRUE(RunWorker(true));
    EXPECT_EQ(FailureText(), TEXT_INSTALL_FAILED_4118);
    EXPECT_EQ(result.outcome, RUN_FAILED);
    EXPECT_TRUE(installRoot.Exists("listed.lvs"));
    EXPECT_TRUE(NoMessageBox(GetCurrentProcessId(), 300));
}

TEST_F(RunTest, FailureInStepTwoStopsTheRunAndUndoesStepsOneAndTwo)
{
    AddHost(SKU_KESTAVO, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_kestavo", {"K1.fvh", "K2.fvh"});
    AddContent("styles_orlen", {"O1.fvh", "O2.fvh"});
    AddContent("transitions_orlen", {"TO.fvv"});
    std::string held = SharedFolder("Styles\\" + EntryOrder(pack.Join("styles_orlen")).back().substr(0, 2) + ".lvs");
    {
        HeldFile hold(held);
        ASSERT_TRUE(RunWorker(false));
    }
    EXPECT_EQ(result.outcome, RUN_FAILED);
    EXPECT_EQ(EntryOrder(SharedFolder("Styles")).size(), 1u);  // the held file only
    EXPECT_FALSE(PathExists(SharedFolder("Transitions")));
    EXPECT_EQ(LogLines().size(), 5u);  // K1, K2, O1, the held file and its temporary copy
}

TEST_F(RunTest, SizesPast2GiBDoNotWrap)
{
    AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    AddContent("styles_orlen", {"small.fvh"}, "12345");
    const unsigned long long big = 5ull << 30;  // past 32 bits too
    WriteSparseFile(pack.Join("styles_orlen\\big.fvh"), big);
    ASSERT_TRUE(RunWorker(true));
    EXPECT_EQ(result.fileCount, 2);
    EXPECT_EQ(result.bytesRequired, big + 5);
}

}  // namespace
}  // namespace lvfx
