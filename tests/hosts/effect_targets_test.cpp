// Which content set lands in which folder, in which order and under which label,
// for each kind of host installation; the counting run agrees with the copy run.
#include <string>
#include <vector>

#include "engine/worker.h"
#include "hosts/effect_targets.h"
#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

// Each content set gets its own file contents, so byte totals and a destination's final contents
// show which set a file came from.
class EffectTargetsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AddContent("styles_kestavo", {"K1.fvh", "K2.fvh"}, "k");
        // Orlen styles are 3000 bytes each, so two of them add 6000 to any byte total that
        // includes them.
        AddContent("styles_orlen", {"O1.fvh", "O2.fvh"}, std::string(3000, 'o'));
        AddContent("transitions_kestavo", {"TK1.fvv"}, "tk");
        AddContent("transitions_orlen", {"TO1.fvv", "TO2.fvv"}, "all editions");
    }

    // An installation folder of its own, ending in "\".
    std::string HostFolder(const std::string& name)
    {
        // Creates the folder so that HostFolder gives a path that exists; the returned string ends
        // in "\" as host paths do.
        installRoot.MakeFolder(name);
        return installRoot.Join(name) + "\\";
    }

    // Appends the log lines that copying set into folder gives, in copy order.
    void Expect(std::vector<std::string>* lines, const std::string& set, const std::string& folder)
    {
        // Files are listed in the source folder's EntryOrder, the order in which the copy run logs
        // them.
        for (const std::string& name : EntryOrder(pack.Join(set))) {
            // Replaces the last three characters of the name: a name ending in 'h' gets "lvs", any
            // other "lvt"; "K1.fvh" gives "K1.lvs" and "TO1.fvv" gives "TO1.lvt".
            std::string host = name.substr(0, name.size() - 3) + (name.back() == 'h' ? "lvs" : "lvt");
            lines->push_back("*" + folder + "\\" + host);
        }
    }

    // A counting run, then a copy run: the log must hold expected, and the counts of
    // the first must be what the second copied. The first creates no folder.
    void ExpectRuns(const std::vector<std::string>& expected)
    {
        ASSERT_TRUE(RunWorker(true));
        EXPECT_EQ(installFailed.load(), 0);
        EXPECT_EQ(calculateMode.load(), 0);
        EXPECT_EQ(installerState->fileCount, static_cast<int>(expected.size()));
        // The counting run must create no folder, not even the shared root, and write no log.
        EXPECT_FALSE(PathExists(SharedFolder("")));
        // Stops at the first slot whose sku is 0, the end of the used slots.
        for (int i = 0; hostInstallations[i].sku; ++i)
            EXPECT_FALSE(PathExists(std::string(hostInstallations[i].path) + "styles"));
        EXPECT_FALSE(PathExists(LogPath()));
        ASSERT_TRUE(RunWorker(false));
        EXPECT_EQ(installFailed.load(), 0);
        EXPECT_EQ(itemsDone.load(), static_cast<int>(expected.size()));
        EXPECT_EQ(LogLines(), expected);
        // Sums the bytes now at each logged destination; bytesRequired must match, for example
        // 6000 for the two Orlen styles alone.
        unsigned long long copied = 0;
        for (const std::string& line : expected)
            copied += ReadWholeFile(line.substr(1)).size();
        EXPECT_EQ(installerState->bytesRequired, copied);
    }

    // The label on the page while the file that lands at destination is copied.
    std::string LabelAt(const std::string& destination)
    {
        // Empties the shared folders before each probe so that each LabelAt starts from the same
        // state.
        ClearSharedFolders();
        std::string status = StatusWhenFailingAt(destination);
        // The status text has the label first and the count on the line after the newline; only
        // the label is kept.
        return status.substr(0, status.find('\n'));
    }
};

// An Orlen host at build 3000 gets only the Orlen sets, in the shared folders, and nothing in its
// own folder.
TEST_F(EffectTargetsTest, LowerEditionBuild3000GetsTheSetsForEveryEditionInTheSharedFolders)
{
    AddHost(SKU_ORLEN, 3000, HostFolder("orlen"));
    std::vector<std::string> expected;
    Expect(&expected, "styles_orlen", SharedFolder("Styles"));
    Expect(&expected, "transitions_orlen", SharedFolder("Transitions"));
    ExpectRuns(expected);
    EXPECT_FALSE(installRoot.Exists("orlen\\styles"));
    EXPECT_EQ(LabelAt(SharedFolder("Styles\\O1.lvs")), "Installing Slide Styles");
    EXPECT_EQ(LabelAt(SharedFolder("Transitions\\TO2.lvt")), "Installing Transitions");
}

// In each shared folder the Kestavo set is copied before the Orlen set, and each file is shown
// under its own set's label.
TEST_F(EffectTargetsTest, HigherEditionBuild3000GetsBothSetsHigherEditionFirst)
{
    AddHost(SKU_KESTAVO, 3000, HostFolder("kestavo"));
    std::vector<std::string> expected;
    Expect(&expected, "styles_kestavo", SharedFolder("Styles"));
    Expect(&expected, "styles_orlen", SharedFolder("Styles"));
    Expect(&expected, "transitions_kestavo", SharedFolder("Transitions"));
    Expect(&expected, "transitions_orlen", SharedFolder("Transitions"));
    ExpectRuns(expected);
    EXPECT_EQ(LabelAt(SharedFolder("Styles\\K2.lvs")), "Installing Slide Styles for Kestavo");
    EXPECT_EQ(LabelAt(SharedFolder("Styles\\O2.lvs")), "Installing Slide Styles");
    EXPECT_EQ(LabelAt(SharedFolder("Transitions\\TK1.lvt")), "Installing Transitions for Kestavo");
    EXPECT_EQ(LabelAt(SharedFolder("Transitions\\TO1.lvt")), "Installing Transitions");
}

// The expected log equals the Kestavo-only case: the Orlen host at 2870 adds no copies.
TEST_F(EffectTargetsTest, BothEditionsTogetherFillTheSharedFoldersOnce)
{
    AddHost(SKU_KESTAVO, 3000, HostFolder("kestavo"));
    AddHost(SKU_ORLEN, 2870, HostFolder("orlen"));
    std::vector<std::string> expected;
    Expect(&expected, "styles_kestavo", SharedFolder("Styles"));
    Expect(&expected, "styles_orlen", SharedFolder("Styles"));
    Expect(&expected, "transitions_kestavo", SharedFolder("Transitions"));
    Expect(&expected, "transitions_orlen", SharedFolder("Transitions"));
    ExpectRuns(expected);
}

// A name present in both style sets is copied twice to the same destination, the Orlen copy
// second, so its contents stay; each copy logs its own line.
TEST_F(EffectTargetsTest, NameInBothSetsEndsWithTheAllEditionsCopyAndIsLoggedTwice)
{
    AddHost(SKU_KESTAVO, 3000, HostFolder("kestavo"));
    pack.Write("styles_kestavo\\Same.fvh", "kestavo");
    pack.Write("styles_orlen\\Same.fvh", "all editions");
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(ReadWholeFile(SharedFolder("Styles\\Same.lvs")), "all editions");
    int listed = 0;
    for (const std::string& line : LogLines())
        listed += line == "*" + SharedFolder("Styles\\Same.lvs");
    EXPECT_EQ(listed, 2);
}

// Build 2500 uses only the host's own "styles" folder, and a Kestavo host there gets both style
// sets, Kestavo first, and no transitions.
TEST_F(EffectTargetsTest, HigherEditionBuild2500GetsBothStyleSetsInItsOwnFolderOnly)
{
    std::string folder = HostFolder("kestavo");
    AddHost(SKU_KESTAVO, 2500, folder);
    std::vector<std::string> expected;
    Expect(&expected, "styles_kestavo", folder + "styles");
    Expect(&expected, "styles_orlen", folder + "styles");
    ExpectRuns(expected);
    EXPECT_FALSE(PathExists(SharedFolder("")));
    EXPECT_EQ(LabelAt(folder + "styles\\K1.lvs"), "Installing Slide Styles for Kestavo");
    EXPECT_EQ(LabelAt(folder + "styles\\O1.lvs"), "Installing Slide Styles");
}

TEST_F(EffectTargetsTest, OldAndNewInstallationsGetTheSharedFoldersAndTheOldOwnFolder)
{
    // The old folder is made first, but the build-3000 host takes slot 0; steps follow slots, not
    // folder creation.
    std::string old = HostFolder("old");
    AddHost(SKU_KESTAVO, 3000, HostFolder("new"));
    AddHost(SKU_ORLEN, 2500, old);
    std::vector<std::string> expected;
    Expect(&expected, "styles_kestavo", SharedFolder("Styles"));
    Expect(&expected, "styles_orlen", SharedFolder("Styles"));
    Expect(&expected, "styles_orlen", old + "styles");
    Expect(&expected, "transitions_kestavo", SharedFolder("Transitions"));
    Expect(&expected, "transitions_orlen", SharedFolder("Transitions"));
    ExpectRuns(expected);
    EXPECT_EQ(LabelAt(old + "styles\\O2.lvs"), "Installing Slide Styles");
}

// Steps are grouped by set and then by slot: the Kestavo set for a and c, then the Orlen set for
// a, b and c.
TEST_F(EffectTargetsTest, OwnFoldersAreServedInSlotOrder)
{
    std::string a = HostFolder("a"), b = HostFolder("b"), c = HostFolder("c");
    AddHost(SKU_KESTAVO, 2500, a);
    AddHost(SKU_ORLEN, 2436, b);
    AddHost(SKU_KESTAVO, 2631, c);
    std::vector<std::string> expected;
    Expect(&expected, "styles_kestavo", a + "styles");
    Expect(&expected, "styles_kestavo", c + "styles");
    Expect(&expected, "styles_orlen", a + "styles");
    Expect(&expected, "styles_orlen", b + "styles");
    Expect(&expected, "styles_orlen", c + "styles");
    ExpectRuns(expected);
}

struct Threshold {
    int build;
    bool ownFolder, sharedStyles, transitions;
};

TEST_F(EffectTargetsTest, BuildThresholdsOnBothSides)
{
    // The same thresholds as the plan test, plus build 2640 inside the gap where nothing is
    // copied.
    const Threshold cases[] = {
        {0, false, false, false},    {2435, false, false, false}, {2436, true, false, false},
        {2631, true, false, false},  {2632, false, false, false}, {2653, false, false, false},
        {2640, false, false, false}, {2654, false, true, false},  {2869, false, true, false},
        {2870, false, true, true},
    };
    for (const Threshold& t : cases) {
        SCOPED_TRACE(t.build);
        // Each case resets the host table, the installer state, the shared folders and the log, so
        // one build's results cannot leak into the next case.
        memset(hostInstallations, 0, sizeof hostInstallations);
        // Only the source and install folders are kept from the fixture's state, so earlier counts
        // and totals start again from zero.
        InstallerState fresh = {};
        CopyText(fresh.sourceFolder, sizeof fresh.sourceFolder, installerState->sourceFolder);
        CopyText(fresh.installFolder, sizeof fresh.installFolder, installerState->installFolder);
        *installerState = fresh;
        ClearSharedFolders();
        DeleteFileA(LogPath().c_str());
        std::string folder = HostFolder("host" + std::to_string(t.build));
        AddHost(SKU_ORLEN, t.build, folder);
        std::vector<std::string> expected;
        if (t.sharedStyles)
            Expect(&expected, "styles_orlen", SharedFolder("Styles"));
        if (t.ownFolder)
            Expect(&expected, "styles_orlen", folder + "styles");
        if (t.transitions)
            Expect(&expected, "transitions_orlen", SharedFolder("Transitions"));
        ExpectRuns(expected);
    }
}

TEST_F(EffectTargetsTest, InstallationTooDeepForItsStylesFolderIsSkippedInBothRuns)
{
    // path + "styles" needs 260 characters: one more than the system calls take.
    std::string deep = installRoot.Path() + "\\" + std::string(252 - installRoot.Path().size(), 'd') + "\\";
    ASSERT_EQ(deep.size() + 6, 260u);
    std::string fine = HostFolder("fine");
    AddHost(SKU_ORLEN, 2500, deep);
    AddHost(SKU_ORLEN, 2500, fine);
    std::vector<std::string> expected;
    Expect(&expected, "styles_orlen", fine + "styles");
    // Both runs skip the deep host without failing; only the fine host's folder is filled.
    ExpectRuns(expected);
}

TEST_F(EffectTargetsTest, SharedFolderIsUnderTheCommonApplicationData)
{
    // Starts with other contents so the check shows that the call overwrites the buffer.
    char out[MAX_PATH] = "junk";
    // GetEffectDataFolder returns its output buffer, filled with the named folder under the common
    // application data.
    ASSERT_EQ(GetEffectDataFolder("Styles", out), out);
    EXPECT_EQ(std::string(out), SharedFolder("Styles"));
    EXPECT_EQ(std::string(out), "C:\\ProgramData\\Vantorix\\Lumivue\\Styles");
}

}  // namespace
}  // namespace lvfx
