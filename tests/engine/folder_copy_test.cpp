// Copying one content folder: names, skipped entries, attributes, overwriting, and
// each way a copy fails (rolled back, with its numbered reason).
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "engine/folder_copy.h"
#include "engine/install_log.h"
#include "engine/run_record.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

// Calls CopyFolderContents directly, with a run record of the test's own, copying from the pack
// into a temporary dest folder.
class FolderCopyTest : public EngineTest {
protected:
    TempFolder target{"dest"};
    RunRecord run{};  // a run's record of its own, as the worker has it

    void SetUp() override
    {
        EngineTest::SetUp();
        // The run points at the fixture's installer record and starts as done, so a failure shows
        // as the change to RUN_FAILED.
        run.record = &installerState->record;
        run.outcome = RUN_DONE;
    }
    void TearDown() override
    {
        Reset();
        EngineTest::TearDown();
    }
    // A fresh record, as at the start of a run.
    void Reset()
    {
        // The log is closed first, so a test can read it whole and the next Copy opens it anew.
        CloseInstallLog(&run);
        ClearPathList(&run.createdFiles);
        run.outcome = RUN_DONE;
        run.failure = ::Failure{};
        run.itemsDone = run.fileCount = 0;
        run.bytesRequired = 0;
    }
    // One CopyFolderContents call as a run's step makes it, logs open in copy mode.
    int Copy(const std::string& set, const std::string& destination, bool calculate = false)
    {
        run.kind = calculate ? CALCULATE_RUN : COPY_RUN;
        // The log is opened once in copy mode and stays open over later calls; calculate mode
        // never opens it.
        if (!calculate && !run.packLog) {
            EXPECT_EQ(OpenInstallLog(&run), 1);
        }
        CopyStep step = {};
        CopyText(step.destination, sizeof step.destination, destination.c_str());
        step.label = "Slide Styles";
        // trustedLength is the length of the dest folder's path, or 0 when the destination is
        // empty.
        step.trustedLength = destination.empty() ? 0 : static_cast<int>(target.Path().size());
        return CopyFolderContents(&run, pack.Join(set).c_str(), step);
    }
    // The path of name inside the styles folder under dest.
    std::string Dest(const std::string& name) const { return target.Join("styles\\" + name); }
    // The step has failed the run; undoing it is the run's, at its end.
    void ExpectFailed(const std::string& reason)
    {
        EXPECT_EQ(std::string(run.failure.text), reason);
        EXPECT_EQ(run.outcome, RUN_FAILED);
    }
};

TEST_F(FolderCopyTest, MapsNamesSkipsPointNamesAndPassesOverIx)
{
    AddContent("set", {"Sunset.FVH", "Wipe.fvv", "readme.txt", "xfvh", "ix", "ix.txt", ".hidden"});
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    std::vector<std::string> expected;
    // The expected paths follow EntryOrder, the same order the log lines are checked in, with ix
    // left out and the three effect names mapped.
    for (const std::string& name : EntryOrder(pack.Join("set"))) {
        if (name == "ix")
            continue;
        std::string mapped = name == "Sunset.FVH" ? "Sunset.lvs"
                             : name == "Wipe.fvv" ? "Wipe.lvt"
                             : name == "xfvh"     ? "xlvs"
                                                  : name;
        expected.push_back(Dest(mapped));
    }
    std::vector<std::string> landed = EntryOrder(target.Join("styles"));
    // Five of the seven entries land: neither ix nor .hidden is there.
    EXPECT_EQ(landed.size(), 5u);
    for (const std::string& path : expected)
        EXPECT_EQ(ReadWholeFile(path), "effect data") << path;
    EXPECT_FALSE(target.Exists("styles\\ix"));
    EXPECT_FALSE(target.Exists("styles\\.hidden"));
    EXPECT_FALSE(target.Exists("styles\\Sunset.FVH"));
    // "ix" is an item on the page but is neither copied nor logged.
    EXPECT_EQ(run.itemsDone, 6);
    // Closed here, as at a run's end, before its lines are read.
    CloseInstallLog(&run);
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], "*" + expected[i]);
    // Only the first 24 characters are checked, "Installing " and the label and the newline, since
    // the name after them is whichever file went last.
    EXPECT_EQ(std::string(run.statusText).substr(0, 24), "Installing Slide Styles\n");
}

TEST_F(FolderCopyTest, StatusShowsLabelAndNameWithoutExtension)
{
    AddContent("set", {"Sunset.FVH"});
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    // The label and the display name are joined by a newline, and Sunset.FVH shows as Sunset.
    EXPECT_EQ(std::string(run.statusText), "Installing Slide Styles\nSunset");
    EXPECT_EQ(run.itemsDone, 1);
}

TEST_F(FolderCopyTest, EachLogLineIsOnDiskAsSoonAsItsFileIsCopied)
{
    AddContent("set", {"Sunset.fvh", "Wipe.fvv"});
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    ASSERT_NE(run.packLog, nullptr);  // still open, as in the middle of a run
    // Read while the log is still open: each line with its CR LF is already on disk.
    std::string onDisk = ReadWholeFile(LogPath());
    EXPECT_NE(onDisk.find("*" + Dest("Sunset.lvs") + "\r\n"), std::string::npos);
    EXPECT_NE(onDisk.find("*" + Dest("Wipe.lvt") + "\r\n"), std::string::npos);
}

TEST_F(FolderCopyTest, UpperCaseIxIsCopied)
{
    AddContent("set", {"IX"});
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    // Only lower-case ix is passed over, and the name keeps its case at the destination.
    EXPECT_TRUE(target.Exists("styles\\IX"));
}

TEST_F(FolderCopyTest, CalculateModeCountsWhatTheCopyHandlesAndTouchesNothing)
{
    AddContent("set", {"Sunset.fvh", "ix", ".hidden"}, "12345");
    pack.Write("set\\Big.fvv", std::string(70000, 'b'));
    ASSERT_EQ(Copy("set", target.Join("styles"), true), 1);
    // Three items, Sunset.fvh, ix and Big.fvv, giving 5 + 5 + 70000 bytes; .hidden is not counted.
    EXPECT_EQ(run.fileCount, 3);
    EXPECT_EQ(run.bytesRequired, 5u + 5u + 70000u);
    // Calculate mode makes no folder and writes no log.
    EXPECT_FALSE(target.Exists("styles"));
    EXPECT_FALSE(PathExists(LogPath()));
}

TEST_F(FolderCopyTest, ReadOnlyOrHiddenSourceGivesANormalDestination)
{
    AddContent("set", {"Locked.fvh", "Hidden.fvh", "Plain.fvh"});
    ASSERT_TRUE(SetFileAttributesA(pack.Join("set\\Locked.fvh").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesA(pack.Join("set\\Hidden.fvh").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    for (const char* name : {"Locked.lvs", "Hidden.lvs", "Plain.lvs"}) {
        DWORD attributes = GetFileAttributesA(Dest(name).c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << name;
        // Nothing beyond what any newly written file has.
        EXPECT_EQ(attributes & ~DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL), 0u) << name;
    }
    // The source keeps its read-only attribute, which is then cleared so the file can be deleted
    // with the temporary pack.
    EXPECT_TRUE(GetFileAttributesA(pack.Join("set\\Locked.fvh").c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(pack.Join("set\\Locked.fvh").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FolderCopyTest, ExistingDestinationFileIsOverwritten)
{
    AddContent("set", {"Sunset.fvh"}, "new effect");
    // The old file is longer than the new content, so a copy that left its tail would not compare
    // equal.
    target.Write("styles\\Sunset.lvs", "an older and longer effect");
    ASSERT_EQ(Copy("set", target.Join("styles")), 1);
    EXPECT_EQ(ReadWholeFile(Dest("Sunset.lvs")), "new effect");
}

TEST_F(FolderCopyTest, MissingSourceFolderCopiesNothingAndSucceeds)
{
    // A missing source folder fails neither mode.
    ASSERT_EQ(Copy("no such set", target.Join("styles")), 1);
    EXPECT_EQ(run.itemsDone, 0);
    EXPECT_EQ(run.outcome, RUN_DONE);
    EXPECT_EQ(Copy("no such set", target.Join("styles"), true), 1);
    EXPECT_EQ(run.fileCount, 0);
}

TEST_F(FolderCopyTest, EmptyDestinationFailsWith4016)
{
    AddContent("set", {"Sunset.fvh"});
    EXPECT_EQ(Copy("set", ""), 0);
    ExpectFailed(TEXT_INSTALL_FAILED_4016);
    // The failure comes before any item is counted.
    EXPECT_EQ(run.itemsDone, 0);
}

TEST_F(FolderCopyTest, FolderThatCannotBeMadeFailsWith4963)
{
    AddContent("set", {"Sunset.fvh"});
    // A file named blocker sits where a folder level must be made; the failure text names the full
    // destination.
    target.Write("blocker", "a file where a folder should go");
    std::string destination = target.Join("blocker\\styles");
    EXPECT_EQ(Copy("set", destination), 0);
    ExpectFailed("The installer was unable to create the folder " + destination + ". (4963)");
}

TEST_F(FolderCopyTest, SubfolderInAContentFolderFailsWith4118)
{
    AddContent("set", {});
    pack.MakeFolder("set\\nested");
    EXPECT_EQ(Copy("set", target.Join("styles")), 0);
    ExpectFailed(TEXT_INSTALL_FAILED_4118);
    // Counting it goes through: a folder is an item of no bytes.
    Reset();
    EXPECT_EQ(Copy("set", target.Join("styles"), true), 1);
    EXPECT_EQ(run.fileCount, 1);
    EXPECT_EQ(run.bytesRequired, 0u);
}

TEST_F(FolderCopyTest, LogLineThatCannotBeWrittenFailsWith4118AndLeavesNoFile)
{
    AddContent("set", {"Sunset.fvh"});
    WriteWholeFile(LogPath(), "");
    run.packLog = fopen(LogPath().c_str(), "r");  // every write to it fails
    ASSERT_NE(run.packLog, nullptr);
    EXPECT_EQ(Copy("set", target.Join("styles")), 0);
    ExpectFailed(TEXT_INSTALL_FAILED_4118);
    // The failed log line leaves no destination file behind.
    EXPECT_FALSE(PathExists(Dest("Sunset.lvs")));
}

TEST_F(FolderCopyTest, PathsTooLongForTheSystemFailWith4118InBothModes)
{
    const std::string name(30, 'S');
    AddContent("set", {name + ".fvh"});
    // The folder fits, its file does not.
    std::string destination = target.Path() + "\\" + std::string(239 - target.Path().size(), 'd');
    ASSERT_EQ(destination.size(), 240u);
    // Calculate first, then copy, each from a fresh record, and each failing the same way.
    for (bool calculate : {true, false}) {
        Reset();
        // The 240-character folder, a backslash and the 34-character mapped name make 275
        // characters, beyond MAX_PATH's 260.
        EXPECT_EQ(Copy("set", destination, calculate), 0) << calculate;
        ExpectFailed(TEXT_INSTALL_FAILED_4118);
    }
    // A source folder whose search pattern is too long.
    std::string longSet(255 - pack.Path().size(), 's');
    Reset();
    EXPECT_EQ(Copy(longSet, target.Join("styles"), true), 0);
    ExpectFailed(TEXT_INSTALL_FAILED_4118);
}

// Made or found, each level is held: nobody can rename it (and put a link in its place)
// until the hold is released; a file or a link on the way is refused.
TEST_F(FolderCopyTest, FolderHoldMakesEveryMissingLevelBelowItsRootAndHoldsThem)
{
    // The two protect values use separate paths, a\b\c and p\q\r, so the second pass makes its
    // levels anew.
    for (int protect : {0, 1}) {
        const std::string path = target.Join(protect ? "p\\q\\r" : "a\\b\\c");
        FolderHold hold;
        EXPECT_EQ(hold.Make(target.Path().c_str(), path.c_str(), protect), 1);
        EXPECT_TRUE(PathExists(path));
        for (const std::string& held : {path, target.Path()}) {
            // Renaming the made folder or the root both fail with a sharing violation while the
            // hold lasts.
            EXPECT_FALSE(MoveFileExA(held.c_str(), (held + "-moved").c_str(), 0)) << held;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << held;
        }
        EXPECT_EQ(hold.Make(target.Path().c_str(), path.c_str(), protect), 1);  // already there: no harm
        hold.Release();
        // After Release the made folder can be renamed again.
        EXPECT_TRUE(MoveFileExA(path.c_str(), (path + "-moved").c_str(), 0));
    }
    target.Write("file", "");
    FolderHold hold;
    // A file on the way makes Make return 0 without creating anything below it.
    EXPECT_EQ(hold.Make(target.Path().c_str(), target.Join("file\\below").c_str(), 0), 0);
    EXPECT_FALSE(target.Exists("file\\below"));
    // A path outside the given root is refused: elsewhere does not lie under target\a.
    EXPECT_EQ(hold.Make(target.Join("a").c_str(), target.Join("elsewhere").c_str(), 0), 0);
    EXPECT_FALSE(target.Exists("elsewhere"));
    TempFolder victim("victim");
    ASSERT_TRUE(MakeLink(target.Join("linked"), victim.Path()));
    char link[MAX_PATH] = "";
    // With a link on the way, its path is written into the optional buffer and nothing is made in
    // the folder the link points to.
    EXPECT_EQ(hold.Make(target.Path().c_str(), target.Join("linked\\inside").c_str(), 0, link, sizeof link), 0);
    EXPECT_EQ(std::string(link), target.Join("linked"));
    EXPECT_FALSE(victim.Exists("inside"));
    RemoveLink(target.Join("linked"));
}

}  // namespace
}  // namespace lvfx
