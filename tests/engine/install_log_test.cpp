// The install log on disk (each line written before its file), the rollback that
// undoes its own run alone, and the reading rules of the uninstaller.
#include <string.h>

#include <string>
#include <vector>

#include "engine/install_log.h"
#include "engine/worker.h"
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
    // A file that existed before the run is copied through this file beside it.
    static std::string Temporary(const std::string& destination)
    {
        return destination.substr(0, destination.rfind('\\')) + "\\~lvfx.tmp";
    }
    std::vector<std::string> Starred(const std::vector<std::string>& paths)
    {
        std::vector<std::string> lines;
        for (const std::string& path : paths)
            lines.push_back("*" + path);
        return lines;
    }
    void ExpectRolledBack()
    {
        EXPECT_EQ(Failure(), TEXT_INSTALL_FAILED_4118);
        EXPECT_EQ(installFailed.load(), 1);
        EXPECT_EQ(installDone.load(), 1);
        EXPECT_EQ(installLogFile, nullptr);
    }
    // Replays a log of the given bytes as the uninstaller does.
    int Replay(const std::string& bytes)
    {
        WriteWholeFile(LogPath(), bytes);
        FILE* log = fopen(LogPath().c_str(), "rb");
        EXPECT_NE(log, nullptr);
        int left = 0;
        int acted = ReplayInstallLog(log, installerState->installFolder, nullptr, &left);
        fclose(log);
        return acted;
    }
    // Where a "*" line may reach: the host's own "styles" folder.
    static const char* Styles() { return "host\\styles\\"; }
};

TEST_F(InstallLogTest, EachCopiedFileIsOneStarLineInCopyOrderAppendedAcrossRuns)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh", "C.fvh"});
    std::vector<std::string> destinations = Destinations("styles_orlen", SharedFolder("Styles"));
    std::vector<std::string> once = Starred(destinations);
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    EXPECT_EQ(installLogFile, nullptr);  // closed at the end of the run
    EXPECT_EQ(LogLines(), once);
    // A repair: each file again, and the temporary copy that replaced it whole.
    ASSERT_TRUE(RunWorker(false));
    std::vector<std::string> twice = once;
    for (const std::string& path : destinations) {
        twice.push_back("*" + path);
        twice.push_back("*" + Temporary(path));
    }
    EXPECT_EQ(LogLines(), twice);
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
        EXPECT_EQ(itemsDone.load(), static_cast<int>(k + 1));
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
    ASSERT_EQ(installFailed.load(), 0);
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
        EXPECT_FALSE(PathExists(SharedFolder("Styles\\~lvfx.tmp"))) << how;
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
    calculateMode = 0;
    installDone = 0;
    installFailed = 0;
    ASSERT_EQ(StartInstallerThread(), 1);
    while (!PathExists(added) && !installDone.load())
        ;
    RequestWorkerStop();
    ASSERT_TRUE(WaitForWorker(30000));
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(Failure(), TEXT_INSTALL_STOPPED);
    expectEarlierInstallWhole("stopped");

    // A later successful run appends to the same log.
    size_t stopped = LogLines().size();
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    EXPECT_GT(LogLines().size(), stopped);
    EXPECT_EQ(ReadWholeFile(added), "new effect");
}

TEST_F(InstallLogTest, RollbackKeepsTheLogWhenInstallFolderIsTheExecutablesFolder)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh"});
    CopyText(installerState->installFolder, sizeof installerState->installFolder, pack.Path().c_str());
    HeldFile held(Destinations("styles_orlen", SharedFolder("Styles")).back());
    ASSERT_TRUE(RunWorker(false));
    ExpectRolledBack();
    EXPECT_TRUE(PathExists(LogPath()));
    EXPECT_EQ(LogLines().size(), 3u);  // A, then the held B and its temporary copy
}

TEST_F(InstallLogTest, RollbackDeletesAStaleLogInTheInstallFolder)
{
    AddContent("styles_orlen", {"A.fvh"});
    installRoot.Write("install.log", "*C:\\nothing.lvs\r\n");
    HeldFile held(Destinations("styles_orlen", SharedFolder("Styles")).back());
    ASSERT_TRUE(RunWorker(false));
    ExpectRolledBack();
    EXPECT_FALSE(installRoot.Exists("install.log"));
    EXPECT_TRUE(PathExists(LogPath()));
}

TEST_F(InstallLogTest, LogThatCannotBeOpenedEndsTheRunWithItsReasonAndABox)
{
    AddContent("styles_orlen", {"A.fvh"});
    pack.MakeFolder("install.log");  // a folder where the log should be
    BoxAnswerer answerer(IDOK);
    ASSERT_TRUE(RunWorker(false));
    MessageBoxInfo box = answerer.Result();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text.substr(0, 43), "Error: Could not open log file for writing\n");
    EXPECT_EQ(Failure(), "Could not open log file for writing");
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(installDone.load(), 1);
    EXPECT_FALSE(PathExists(SharedFolder("Styles")));
}

TEST_F(InstallLogTest, RollbackWithoutAnOpenLogPublishesTheFailureOnly)
{
    EXPECT_EQ(UnwindInstaller(TEXT_CREATE_FOLDER_FAILED_4963, "C:\\x"), 0);
    EXPECT_EQ(Failure(), "The installer was unable to create the folder C:\\x. (4963)");
    EXPECT_EQ(installFailed.load(), 1);
    EXPECT_EQ(installDone.load(), 1);
    EXPECT_TRUE(NoMessageBox(GetCurrentProcessId(), 300));
}

TEST_F(InstallLogTest, LongReasonIsCutTo1023Characters)
{
    std::string folder(3000, 'f');
    UnwindInstaller(TEXT_CREATE_FOLDER_FAILED_4963, folder.c_str());
    EXPECT_EQ(Failure(), "The installer was unable to create the folder " + std::string(1023 - 46, 'f'));
}

TEST_F(InstallLogTest, ReplayReadsBareLineFeedsLikeCarriageReturnPairs)
{
    installRoot.Write(std::string(Styles()) + "a.lvs", "");
    installRoot.Write("b.lvs", "");
    EXPECT_EQ(Replay("*" + installRoot.Join(Styles()) + "a.lvs\nb.lvs\r\n"), 2);
    EXPECT_FALSE(installRoot.Exists(std::string(Styles()) + "a.lvs"));
    EXPECT_FALSE(installRoot.Exists("b.lvs"));
}

TEST_F(InstallLogTest, ReplayTakesByte255AsALetterAndLeavesAnUnfinishedLastLine)
{
    const std::string styles = installRoot.Join(Styles());
    installRoot.Write(std::string(Styles()) + "\xff.lvs", "");
    installRoot.Write(std::string(Styles()) + "last.lvs", "");
    EXPECT_EQ(Replay("*" + styles + "\xff.lvs\r\n*" + styles + "last.lvs"), 1);
    EXPECT_FALSE(PathExists(styles + "\xff.lvs"));
    EXPECT_TRUE(PathExists(styles + "last.lvs"));
}

TEST_F(InstallLogTest, ReplayRemovesEmptyFoldersOnly)
{
    installRoot.MakeFolder("empty");
    installRoot.Write("full\\kept.lvs", "");
    EXPECT_EQ(Replay("empty\r\nfull\r\nmissing.lvs\r\n"), 3);
    EXPECT_FALSE(installRoot.Exists("empty"));
    EXPECT_TRUE(installRoot.Exists("full\\kept.lvs"));
}

TEST_F(InstallLogTest, ReplayPassesOverALineTooLongForItsBufferWhole)
{
    const std::string styles = installRoot.Join(Styles());
    installRoot.Write(std::string(Styles()) + "victim.lvs", "");
    installRoot.Write(std::string(Styles()) + "next.lvs", "");
    // Cut at 1023 characters, or restarted there, the line would name the victim.
    std::string head = "*" + styles + "victim.lvs";
    std::string longLine = head + std::string(1023 - head.size(), ' ') + head;
    EXPECT_EQ(Replay(longLine + "\r\n*" + styles + "next.lvs\r\n"), 1);
    EXPECT_TRUE(PathExists(styles + "victim.lvs"));
    EXPECT_FALSE(PathExists(styles + "next.lvs"));
}

// The rollback acts on no line of the log; the uninstaller's replay passes over
// lines that reach outside.
TEST_F(InstallLogTest, RollbackActsOnNoLineAndReplayPassesOverLinesThatReachOutside)
{
    TempFolder outside("outside");
    std::vector<std::string> lines;
    auto victim = [&](const std::string& name) {
        outside.Write(name, "keep me");
        return outside.Join(name);
    };
    std::string outsideName = outside.Path().substr(outside.Path().rfind('\\') + 1);
    lines.push_back("..\\" + outsideName + "\\v1.txt");
    victim("v1.txt");
    lines.push_back(victim("v2.txt"));                 // a drive, no star
    lines.push_back(victim("v3.txt").substr(2));       // a leading separator
    lines.push_back("*\\\\?\\" + victim("v4.txt"));    // device paths
    lines.push_back("*\\\\.\\" + victim("v5.txt"));
    lines.push_back("*\\??\\" + victim("v6.txt"));
    lines.push_back("*" + installRoot.Join(Styles()) + "gone.txt");  // safe lines still act
    lines.push_back("inside.txt");
    installRoot.Write(std::string(Styles()) + "gone.txt", "");
    installRoot.Write("inside.txt", "");
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    WriteWholeFile(LogPath(), bytes);
    installLogFile = fopen(LogPath().c_str(), "a+");
    ASSERT_NE(installLogFile, nullptr);
    EXPECT_EQ(UnwindInstaller(TEXT_INSTALL_FAILED_4016), 1);
    EXPECT_TRUE(installRoot.Exists(std::string(Styles()) + "gone.txt"));
    EXPECT_TRUE(installRoot.Exists("inside.txt"));
    EXPECT_EQ(ReadWholeFile(LogPath()), bytes);

    EXPECT_EQ(Replay(bytes), 2);
    for (const char* name : {"v1.txt", "v2.txt", "v3.txt", "v4.txt", "v5.txt", "v6.txt"})
        EXPECT_TRUE(outside.Exists(name)) << name;
    EXPECT_FALSE(installRoot.Exists(std::string(Styles()) + "gone.txt"));
    EXPECT_FALSE(installRoot.Exists("inside.txt"));
}

}  // namespace
}  // namespace lvfx
