// The install log on disk, the rollback that replays it, and the reading rules
// that the rollback and the uninstaller share.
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
    // Replays a log of the given bytes as the rollback does.
    int Replay(const std::string& bytes)
    {
        WriteWholeFile(LogPath(), bytes);
        FILE* log = fopen(LogPath().c_str(), "r");
        EXPECT_NE(log, nullptr);
        int acted = ReplayInstallLog(log, installerState->installFolder);
        fclose(log);
        return acted;
    }
};

TEST_F(InstallLogTest, EachCopiedFileIsOneStarLineInCopyOrderAppendedAcrossRuns)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh", "C.fvh"});
    std::vector<std::string> once = Starred(Destinations("styles_orlen", SharedFolder("Styles")));
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    EXPECT_EQ(installLogFile, nullptr);  // closed at the end of the run
    EXPECT_EQ(LogLines(), once);
    ASSERT_TRUE(RunWorker(false));
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(LogLines(), twice);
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
        // Only the test's own held file is left; the log keeps the k lines written.
        EXPECT_EQ(EntryOrder(SharedFolder("Styles")), std::vector<std::string>{destinations[k].substr(
                                                          destinations[k].rfind('\\') + 1)})
            << k;
        EXPECT_EQ(LogLines(), Starred(std::vector<std::string>(destinations.begin(), destinations.begin() + k)));
        EXPECT_EQ(itemsDone.load(), static_cast<int>(k + 1));
    }
}

TEST_F(InstallLogTest, RollbackAlsoDeletesWhatEarlierRunsListed)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh"});
    std::vector<std::string> destinations = Destinations("styles_orlen", SharedFolder("Styles"));
    ASSERT_TRUE(RunWorker(false));
    ASSERT_EQ(installFailed.load(), 0);
    // A later run of a bigger pack fails on its new file.
    pack.Write("styles_orlen\\Z.fvh", "effect data");
    std::string failing = SharedFolder("Styles\\Z.lvs");
    std::vector<std::string> before = LogLines();
    {
        HeldFile held(failing);
        ASSERT_TRUE(RunWorker(false));
    }
    ExpectRolledBack();
    for (const std::string& path : destinations)
        EXPECT_FALSE(PathExists(path)) << path;
    // The log is kept whole: the first run's lines, then those written before the failure.
    std::vector<std::string> after = LogLines();
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + before.size()), before);
    // A later successful run appends to the same log.
    DeleteFileA(failing.c_str());
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 0);
    EXPECT_EQ(LogLines().size(), after.size() + 3);
}

TEST_F(InstallLogTest, RollbackKeepsTheLogWhenInstallFolderIsTheExecutablesFolder)
{
    AddContent("styles_orlen", {"A.fvh", "B.fvh"});
    CopyText(installerState->installFolder, sizeof installerState->installFolder, pack.Path().c_str());
    HeldFile held(Destinations("styles_orlen", SharedFolder("Styles")).back());
    ASSERT_TRUE(RunWorker(false));
    ExpectRolledBack();
    EXPECT_TRUE(PathExists(LogPath()));
    EXPECT_EQ(LogLines().size(), 1u);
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
    installRoot.Write("a.lvs", "");
    installRoot.Write("b.lvs", "");
    EXPECT_EQ(Replay("*" + installRoot.Join("a.lvs") + "\nb.lvs\r\n"), 2);
    EXPECT_FALSE(installRoot.Exists("a.lvs"));
    EXPECT_FALSE(installRoot.Exists("b.lvs"));
}

TEST_F(InstallLogTest, ReplayTakesByte255AsALetterAndLeavesAnUnfinishedLastLine)
{
    installRoot.Write("\xff.lvs", "");
    installRoot.Write("last.lvs", "");
    EXPECT_EQ(Replay("*" + installRoot.Join("\xff.lvs") + "\r\n*" + installRoot.Join("last.lvs")), 1);
    EXPECT_FALSE(installRoot.Exists("\xff.lvs"));
    EXPECT_TRUE(installRoot.Exists("last.lvs"));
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
    installRoot.Write("victim.lvs", "");
    installRoot.Write("next.lvs", "");
    // Cut at 1023 characters, or restarted there, the line would name the victim.
    std::string head = "*" + installRoot.Join("victim.lvs");
    std::string longLine = head + std::string(1023 - head.size(), ' ') + head;
    EXPECT_EQ(Replay(longLine + "\r\n*" + installRoot.Join("next.lvs") + "\r\n"), 1);
    EXPECT_TRUE(installRoot.Exists("victim.lvs"));
    EXPECT_FALSE(installRoot.Exists("next.lvs"));
}

TEST_F(InstallLogTest, RollbackPassesOverLinesThatReachOutside)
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
    lines.push_back("*" + installRoot.Join("gone.txt"));  // safe lines still act
    lines.push_back("inside.txt");
    installRoot.Write("gone.txt", "");
    installRoot.Write("inside.txt", "");
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    WriteWholeFile(LogPath(), bytes);
    installLogFile = fopen(LogPath().c_str(), "a+");
    ASSERT_NE(installLogFile, nullptr);
    EXPECT_EQ(UnwindInstaller(TEXT_INSTALL_FAILED_4016), 1);
    for (const char* name : {"v1.txt", "v2.txt", "v3.txt", "v4.txt", "v5.txt", "v6.txt"})
        EXPECT_TRUE(outside.Exists(name)) << name;
    EXPECT_FALSE(installRoot.Exists("gone.txt"));
    EXPECT_FALSE(installRoot.Exists("inside.txt"));
    EXPECT_EQ(ReadWholeFile(LogPath()), bytes);
}

}  // namespace
}  // namespace lvfx
