// The install log on disk (each line written before its file), and the rollback that
// undoes its own run alone.
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/install_log.h"
#include "engine/run_record.h"
#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

class InstallLogTest : public EngineTest {
protected:
    // One lower-edition host of build 3000: styles_orlen goes into the shared folder.
    void SetUp() override
    {
        EngineTest::SetUp();
        AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    }
    // The destinations of the content set in copy order.
    std::vector<std::string> Destinations(const std::string& set, const std::string& folder)
    {
        std::vector<std::string> paths;
        for (const std::string& name : EntryOrder(pack.Join(set)))
            paths.push_back(folder + "\\" + name.substr(0, name.size() - 3) + "lvs");
        return paths;
    }
    // A file that existed before the run is copied through a file of a new name beside it
    // (as LogLines shows it).
    static std::string Temporary(const std::string& destination)
    {
        return destination.substr(0, destination.rfind('\\')) + "\\~lvfx*.tmp";
    }
    std::vector<std::string> Starred(const std::vector<std::string>& paths)
    {
        std::vector<std::string> lines;
        for (const std::string& path : paths)
            lines.push_back("*" + path);
        return lines;
    }
    // The failure of a file held open, which names it.
    void ExpectRolledBack()
    {
        EXPECT_NE(FailureText().find(", which is in use. (4118)"), std::string::npos) << FailureText();
        EXPECT_EQ(result.outcome, RUN_FAILED);
    }
};

// Which file stands under a name, and when it was last written: a file replaced whole is
// another one, a file rewritten in place has another time.
static std::pair<unsigned long long, unsigned long long> FileIdentity(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION information = {};
    GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    const FILETIME& written = information.ftLastWriteTime;
    return {(static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
            (static_cast<unsigned long long>(written.dwHighDateTime) << 32) | written.dwLowDateTime};
}

TEST_F(InstallLogTest, EachCopiedFileIsOneStarLineInCopyOrderAndARepairListsEachOnce)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh", "C.fvh"});
    std::vector<std::string> destinations = Destinations("styles_orlen", SharedFolder("Styles"));
    std::vector<std::string> once = Starred(destinations);
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_DONE);
    EXPECT_EQ(LogLines(), once);
    // A repair leaves an unchanged file as it is, and replaces a changed one whole.
    std::vector<std::pair<unsigned long long, unsigned long long>> before;
    for (const std::string& path : destinations)
        before.push_back(FileIdentity(path));
    pack.Write("styles_orlen\\B.fvh", "B, changed");
    // Files only an earlier run listed: one still there stays listed, one gone goes.
    const std::string entryLog = UninstallFolder() + "\\install.log";
    WriteWholeFile(SharedFolder("Styles\\Kept.lvs"), "kept");
    WriteWholeFile(entryLog, ReadWholeFile(entryLog) + "*" + SharedFolder("Styles\\Gone.lvs") + "\r\n*" +
                                 SharedFolder("Styles\\Kept.lvs") + "\r\n");
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_DONE);
    EXPECT_EQ(LogLines(), once);
    const std::string entry = ReadWholeFile(entryLog);
    EXPECT_EQ(entry.find("Gone.lvs"), std::string::npos);
    EXPECT_NE(entry.find("*" + SharedFolder("Styles\\Kept.lvs") + "\r\n"), std::string::npos);
    DeleteFileA(SharedFolder("Styles\\Kept.lvs").c_str());
    for (size_t i = 0; i < destinations.size(); ++i)
        EXPECT_EQ(FileIdentity(destinations[i]) == before[i], destinations[i].find("B.lvs") == std::string::npos)
            << destinations[i];
    EXPECT_EQ(ReadWholeFile(SharedFolder("Styles\\B.lvs")), "B, changed");
    EXPECT_EQ(EntryOrder(SharedFolder("Styles")).size(), 3u);  // no temporary file left
}

TEST_F(InstallLogTest, AnUnfinishedLastLineIsEndedBeforeTheRunAppends)
{
    AddContent("styles_orlen", {"A.fvh"});
    std::string line = "*" + Destinations("styles_orlen", SharedFolder("Styles"))[0];
    for (const char* tail : {"*C:\\cut short", "*C:\\cut at\r"}) {
        WriteWholeFile(LogPath(), tail);
        ASSERT_TRUE(RunWorker(false));
        EXPECT_EQ(ReadWholeFile(LogPath()), std::string(tail) + (tail[strlen(tail) - 1] == '\r' ? "\n" : "\r\n") +
                                                line + "\r\n");
        ClearSharedFolders();
    }
}

TEST_F(InstallLogTest, FailureOnTheKthFileUndoesEveryFileOfTheRun)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh", "C.fvh", "D.fvh"});
    std::vector<std::string> destinations = Destinations("styles_orlen", SharedFolder("Styles"));
    for (size_t k = 0; k < destinations.size(); ++k) {
        ClearSharedFolders();
        DeleteFileA(LogPath().c_str());
        {
            HeldFile held(destinations[k]);
            ASSERT_TRUE(RunWorker(false));
        }
        ExpectRolledBack();
        // Only the test's own held file is left; the log keeps the lines written, the
        // held file's and its temporary copy's last.
        EXPECT_EQ(EntryOrder(SharedFolder("Styles")), std::vector<std::string>{destinations[k].substr(
                                                          destinations[k].rfind('\\') + 1)})
            << k;
        std::vector<std::string> written(destinations.begin(), destinations.begin() + k + 1);
        written.push_back(Temporary(destinations[k]));
        EXPECT_EQ(LogLines(), Starred(written));
        EXPECT_EQ(result.itemsDone, static_cast<int>(k + 1));
    }
}

// A repair: the pack run again over a complete install, with two files more. Failing on
// a file the host holds, or stopped midway, it takes away only what it created itself.
TEST_F(InstallLogTest, FailedOrStoppedRepairKeepsEveryFileOfTheEarlierInstall)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("E" + std::to_string(i) + ".fvh");
    AddContent("styles_orlen", names, std::string(30000, 'e'));
    std::vector<std::string> earlier = Destinations("styles_orlen", SharedFolder("Styles"));
    ASSERT_TRUE(RunWorker(false));
    ASSERT_EQ(result.outcome, RUN_DONE);
    for (const std::string& path : earlier)
        WriteWholeFile(path, "installed earlier");  // told apart from what the repair writes
    // Another pack's file of a name this one adds: it existed before, so it stays too.
    WriteWholeFile(SharedFolder("Styles\\Shared.lvs"), "another pack");
    pack.Write("styles_orlen\\New.fvh", "new effect");
    pack.Write("styles_orlen\\Shared.fvh", "this pack's");
    const std::string added = SharedFolder("Styles\\New.lvs");

    auto expectEarlierInstallWhole = [&](const char* how) {
        for (const std::string& path : earlier) {
            EXPECT_TRUE(PathExists(path)) << how << ": " << path;
            if (path == earlier.back())
                continue;  // emptied by the test's own holding of it
            std::string bytes = ReadWholeFile(path);
            EXPECT_TRUE(bytes == "installed earlier" || bytes == std::string(30000, 'e')) << how << ": " << path;
        }
        std::string shared = ReadWholeFile(SharedFolder("Styles\\Shared.lvs"));
        EXPECT_TRUE(shared == "another pack" || shared == "this pack's") << how;
        EXPECT_FALSE(PathExists(added)) << how;
        EXPECT_FALSE(HoldsTemporaryFile(SharedFolder("Styles"))) << how;
    };

    std::vector<std::string> before = LogLines();
    {
        HeldFile held(earlier.back());  // the host has that effect open
        ASSERT_TRUE(RunWorker(false));
    }
    ExpectRolledBack();
    expectEarlierInstallWhole("failed");
    // The log keeps every line: the earlier run's first, none replayed.
    std::vector<std::string> after = LogLines();
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + before.size()), before);

    // Stopped midway (the window closed), as soon as the new file is in place.
    ASSERT_EQ(StartRun(false), 1);
    while (!PathExists(added) && !GetRunResult(&result))
        ;
    RequestWorkerStop();
    ASSERT_TRUE(WaitForWorker(30000));
    ASSERT_TRUE(GetRunResult(&result));
    EXPECT_EQ(result.outcome, RUN_STOPPED);
    EXPECT_EQ(FailureText(), TEXT_INSTALL_STOPPED);
    expectEarlierInstallWhole("stopped");

    // A later successful run lists each file once, the new one too.
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_DONE);
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*" + added), 1);
    EXPECT_EQ(ReadWholeFile(added), "new effect");
}

// The pack's log stays whole; the entry's folder goes with its log when this run made it.
TEST_F(InstallLogTest, RollbackTakesTheEntrysFolderAwayOnlyWhenItMadeIt)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh"});
    const std::string entryLog = UninstallFolder() + "\\install.log";
    for (bool earlier : {false, true}) {
        ClearSharedFolders();
        DeleteFileA(LogPath().c_str());
        if (earlier)
            WriteWholeFile(entryLog, "*C:\\earlier.lvs\r\n");
        {
            HeldFile held(Destinations("styles_orlen", SharedFolder("Styles")).back());
            ASSERT_TRUE(RunWorker(false));
        }
        ExpectRolledBack();
        EXPECT_EQ(LogLines().size(), 3u);  // A, then the held B and its temporary copy
        EXPECT_EQ(PathExists(UninstallFolder()), earlier);
        if (earlier) {
            EXPECT_EQ(ReadWholeFile(entryLog).substr(0, 17), "*C:\\earlier.lvs\r\n");
        }
    }
}

// The user must be told at once: the result asks its caller for a box; the worker shows none.
TEST_F(InstallLogTest, LogThatCannotBeOpenedEndsTheRunWithItsReasonForABox)
{
    AddContent("styles_orlen", {"A.fvh"});
    pack.MakeFolder("install.log");  // a folder where the log should be
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_FAILED);
    EXPECT_EQ(FailureText(), "Could not open log file for writing");
    EXPECT_EQ(result.failure.box, 1);
    EXPECT_NE(result.failure.error, 0u);
    EXPECT_FALSE(PathExists(SharedFolder("Styles")));
    EXPECT_TRUE(NoMessageBox(GetCurrentProcessId(), 300));
}

// The first failure is the run's; a count undoes nothing.
TEST_F(InstallLogTest, FirstFailureCountsAndACountUndoesNothingAndALongReasonIsCut)
{
    RunRecord run{};
    run.outcome = RUN_DONE;
    EXPECT_EQ(FailRun(&run, RUN_FAILED, 0, TEXT_CREATE_FOLDER_FAILED_4963, "C:\\x"), 0);
    EXPECT_EQ(FailRun(&run, RUN_STOPPED, ERROR_CANCELLED, TEXT_INSTALL_STOPPED), 0);
    EXPECT_STREQ(run.failure.text, "The installer was unable to create the folder C:\\x. (4963)");
    EXPECT_EQ(run.outcome, RUN_FAILED);
    EXPECT_EQ(UnwindInstaller(&run), 0);
    run.outcome = RUN_DONE;
    std::string folder(3000, 'f');
    FailRun(&run, RUN_FAILED, 0, TEXT_CREATE_FOLDER_FAILED_4963, folder.c_str());
    EXPECT_EQ(std::string(run.failure.text),
              "The installer was unable to create the folder " + std::string(1023 - 46, 'f'));
}

// The rollback acts on no line of the log: only on the files its own run created.
TEST_F(InstallLogTest, RollbackActsOnNoLineOfTheLog)
{
    installRoot.Write("host\\styles\\listed.lvs", "");
    installRoot.Write("inside.txt", "");
    const std::string bytes = "*" + installRoot.Join("host\\styles\\listed.lvs") + "\r\ninside.txt\r\n";
    WriteWholeFile(LogPath(), bytes);
    RunRecord run{};
    run.record = &installerState->record;
    run.outcome = RUN_DONE;
    ASSERT_EQ(OpenInstallLog(&run), 1);
    FailRun(&run, RUN_FAILED, 0, TEXT_INSTALL_FAILED_4016);
    EXPECT_EQ(UnwindInstaller(&run), 1);
    EXPECT_EQ(run.packLog, nullptr);
    EXPECT_TRUE(installRoot.Exists("host\\styles\\listed.lvs"));
    EXPECT_TRUE(installRoot.Exists("inside.txt"));
    EXPECT_EQ(ReadWholeFile(LogPath()), bytes);
}

}  // namespace
}  // namespace lvfx
