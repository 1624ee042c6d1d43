// The engine walking the plan: each content set lands in its folders, in plan order
// and under its label, and the counting run agrees with the copy run. (What the plan
// holds for each mix of installations: copy_plan_test.cpp.)
#include <string>
#include <vector>

#include "hosts/effect_folders.h"
#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

class PlanWalkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AddContent("styles_kestavo", {"K1.fvh", "K2.fvh"}, "k");
        AddContent("styles_orlen", {"O1.fvh", "O2.fvh"}, std::string(3000, 'o'));
        AddContent("transitions_kestavo", {"TK1.fvv"}, "tk");
        AddContent("transitions_orlen", {"TO1.fvv", "TO2.fvv"}, "all editions");
    }

    // An installation folder of its own, ending in "\".
    std::string HostFolder(const std::string& name)
    {
        installRoot.MakeFolder(name);
        return installRoot.Join(name) + "\\";
    }

    // Appends the log lines that copying set into folder gives, in copy order.
    void Expect(std::vector<std::string>* lines, const std::string& set, const std::string& folder)
    {
        for (const std::string& name : EntryOrder(pack.Join(set))) {
            std::string host = name.substr(0, name.size() - 3) + (name.back() == 'h' ? "lvs" : "lvt");
            lines->push_back("*" + folder + "\\" + host);
        }
    }

    // A counting run, then a copy run: the log must hold expected, and the counts of
    // the first must be what the second copied, which keeps them in its result. The
    // first creates no folder.
    void ExpectRuns(const std::vector<std::string>& expected)
    {
        ASSERT_TRUE(RunWorker(true));
        EXPECT_EQ(result.outcome, RUN_DONE);
        EXPECT_EQ(result.fileCount, static_cast<int>(expected.size()));
        EXPECT_FALSE(PathExists(SharedFolder("")));
        for (int i = 0; hostInstallations[i].sku; ++i)
            EXPECT_FALSE(PathExists(std::string(hostInstallations[i].path) + "styles"));
        EXPECT_FALSE(PathExists(LogPath()));
        ASSERT_TRUE(RunWorker(false));
        EXPECT_EQ(result.outcome, RUN_DONE);
        EXPECT_EQ(result.itemsDone, static_cast<int>(expected.size()));
        EXPECT_EQ(LogLines(), expected);
        unsigned long long copied = 0;
        for (const std::string& line : expected)
            copied += ReadWholeFile(line.substr(1)).size();
        EXPECT_EQ(result.bytesRequired, copied);
        EXPECT_EQ(result.bytesCopied, copied);
        EXPECT_EQ(result.fileCount, static_cast<int>(expected.size()));
    }

    // The label on the page while the file that lands at destination is copied.
    std::string LabelAt(const std::string& destination)
    {
        ClearSharedFolders();
        std::string status = StatusWhenFailingAt(destination);
        return status.substr(0, status.find('\n'));
    }
};

TEST_F(PlanWalkTest, NameInBothSetsEndsWithTheAllEditionsCopyAndIsListedOnce)
{
    AddHost(SKU_KESTAVO, 3000, HostFolder("kestavo"));
    pack.Write("styles_kestavo\\Same.fvh", "kestavo");
    pack.Write("styles_orlen\\Same.fvh", "all editions");
    ASSERT_TRUE(RunWorker(false));
    EXPECT_EQ(ReadWholeFile(SharedFolder("Styles\\Same.lvs")), "all editions");
    int listed = 0;
    for (const std::string& line : LogLines())
        listed += line == "*" + SharedFolder("Styles\\Same.lvs");
    EXPECT_EQ(listed, 1);
}

TEST_F(PlanWalkTest, OldAndNewInstallationsGetTheSharedFoldersAndTheOldOwnFolder)
{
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
    EXPECT_EQ(LabelAt(SharedFolder("Styles\\K2.lvs")), "Installing Slide Styles for Kestavo");
    EXPECT_EQ(LabelAt(SharedFolder("Styles\\O2.lvs")), "Installing Slide Styles");
    EXPECT_EQ(LabelAt(old + "styles\\O2.lvs"), "Installing Slide Styles");
    EXPECT_EQ(LabelAt(SharedFolder("Transitions\\TK1.lvt")), "Installing Transitions for Kestavo");
    EXPECT_EQ(LabelAt(SharedFolder("Transitions\\TO1.lvt")), "Installing Transitions");
}

TEST_F(PlanWalkTest, SharedFolderIsUnderTheCommonApplicationData)
{
    char out[MAX_PATH] = "junk";
    ASSERT_EQ(GetEffectDataFolder("Styles", out), out);
    EXPECT_EQ(std::string(out), SharedFolder("Styles"));
    EXPECT_EQ(std::string(out), "C:\\ProgramData\\Vantorix\\Lumivue\\Styles");
}

}  // namespace
}  // namespace lvfx
