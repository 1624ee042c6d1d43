// The copy plan decided from the host table, for the mixes of installations that the
// wizard meets: which content set goes where, in which order, under which label, and
// the notes that the walks log. No Windows calls here.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "hosts/copy_plan.h"

namespace {

// Shared destinations passed to every plan; expected lines compare against them character for
// character.
const char STYLES[] = "C:\\ProgramData\\Vantorix\\Lumivue\\Styles";
const char TRANSITIONS[] = "C:\\ProgramData\\Vantorix\\Lumivue\\Transitions";

class CopyPlanTest : public ::testing::Test {
protected:
    // Writes into the first slot whose sku is 0; the table starts zeroed, so slots fill in call
    // order.
    void Add(int sku, int build, const std::string& path)
    {
        int slot = 0;
        while (hosts[slot].sku != 0)
            ++slot;
        hosts[slot].sku = sku;
        hosts[slot].build = build;
        CopyText(hosts[slot].path, sizeof hosts[slot].path, path.c_str());
    }
    // The plan as lines: "set > destination | label", or "note: text".
    std::vector<std::string> Plan(const char* styles = STYLES)
    {
        // Rebuilds the plan from the current table into the member plan on each call, so a test
        // can read plan.hosts afterwards.
        BuildCopyPlan(PlanInputs{hosts, styles, TRANSITIONS, "C:\\ProgramData"}, &plan);
        std::vector<std::string> lines;
        for (int i = 0; i < plan.stepCount; ++i) {
            const CopyStep& step = plan.steps[i];
            // A note step prints its text followed by its argument when there is one; a copy step
            // prints set, destination and label.
            if (step.note)
                lines.push_back(std::string("note: ") + step.note + (step.noteArgument ? step.noteArgument : ""));
            else
                lines.push_back(std::string(step.contentSet) + " > " + step.destination + " | " + step.label);
        }
        return lines;
    }

    // Zero-initialised so that a sku of 0 marks the end of the used slots.
    HostInstallation hosts[MAX_HOST_INSTALLATIONS] = {};
    CopyPlan plan;
};

const std::string STYLES_NOTE = "note: Installing styles, MODE_EFFECTPACK";
const std::string TRANSITIONS_NOTE = "note: Installing transitions, MODE_EFFECTPACK";
// The skip notes; with an empty table each walk logs its heading once and its skip note twice.
const std::string NO_40 = "note: No 4.0 or later installs, skipping style installation";
const std::string NO_45 = "note: No 4.5 or later installs, skipping transition installation";

TEST_F(CopyPlanTest, NoInstallationGetsNotesOnly)
{
    EXPECT_EQ(Plan(), (std::vector<std::string>{STYLES_NOTE, NO_40, NO_40, TRANSITIONS_NOTE, NO_45, NO_45}));
    EXPECT_EQ(plan.hosts.version40Installs, 0);
}

// A lone Orlen host at build 3120 gets only the Orlen sets; a Kestavo host gets both sets with the
// Kestavo set first.
TEST_F(CopyPlanTest, EachEditionOfARecentBuildGetsItsSetsInTheSharedFolders)
{
    Add(SKU_ORLEN, 3120, "C:\\Orlen\\");  // the wizard pages' host
    const std::string s = STYLES, t = TRANSITIONS;
    EXPECT_EQ(Plan(), (std::vector<std::string>{STYLES_NOTE, "styles_orlen > " + s + " | Slide Styles",
                                                 TRANSITIONS_NOTE, "transitions_orlen > " + t + " | Transitions"}));
    // The higher edition first; with both editions the shared folders are filled once.
    for (int withOrlen = 0; withOrlen < 2; ++withOrlen) {
        // Clears the table between rounds because Add fills the first free slot after those
        // already used.
        memset(hosts, 0, sizeof hosts);
        Add(SKU_KESTAVO, 3120, "C:\\Kestavo\\");  // the wizard's and the silent run's host
        if (withOrlen)
            Add(SKU_ORLEN, 2870, "C:\\Orlen\\");
        // Adding the Orlen host at 2870 adds no steps, because the shared folders already receive
        // both Orlen sets.
        EXPECT_EQ(Plan(), (std::vector<std::string>{
                              STYLES_NOTE, "styles_kestavo > " + s + " | Slide Styles for Kestavo",
                              "styles_orlen > " + s + " | Slide Styles", TRANSITIONS_NOTE,
                              "transitions_kestavo > " + t + " | Transitions for Kestavo",
                              "transitions_orlen > " + t + " | Transitions"}))
            << withOrlen;
    }
}

// Builds 2436 to 2631 get styles in their own "styles" folder; steps are grouped by set, the
// Kestavo set going only to Kestavo hosts a and c, and each group follows table order.
TEST_F(CopyPlanTest, OldInstallationsGetStylesInTheirOwnFoldersInTableOrder)
{
    Add(SKU_KESTAVO, 2500, "C:\\a\\");
    Add(SKU_ORLEN, 2436, "C:\\b\\");
    Add(SKU_KESTAVO, 2631, "C:\\c\\");
    Add(SKU_ORLEN, 2632, "C:\\d\\");  // past the own folder, before the shared ones: nothing
    EXPECT_EQ(Plan(), (std::vector<std::string>{
                          STYLES_NOTE, "styles_kestavo > C:\\a\\styles | Slide Styles for Kestavo",
                          "styles_kestavo > C:\\c\\styles | Slide Styles for Kestavo",
                          "styles_orlen > C:\\a\\styles | Slide Styles", "styles_orlen > C:\\b\\styles | Slide Styles",
                          "styles_orlen > C:\\c\\styles | Slide Styles", TRANSITIONS_NOTE, NO_45, NO_45}));
}

// The build-3000 host brings the shared folders with both editions' sets; the 2500 host also gets
// styles_orlen in its own folder.
TEST_F(CopyPlanTest, OldAndNewTogetherGetTheSharedFoldersAndTheOldOwnFolder)
{
    Add(SKU_KESTAVO, 3000, "C:\\new\\");
    Add(SKU_ORLEN, 2500, "C:\\old\\");
    const std::string s = STYLES, t = TRANSITIONS;
    EXPECT_EQ(Plan(), (std::vector<std::string>{
                          STYLES_NOTE, "styles_kestavo > " + s + " | Slide Styles for Kestavo",
                          "styles_orlen > " + s + " | Slide Styles", "styles_orlen > C:\\old\\styles | Slide Styles",
                          TRANSITIONS_NOTE, "transitions_kestavo > " + t + " | Transitions for Kestavo",
                          "transitions_orlen > " + t + " | Transitions"}));
    // One installation counts as common data (build 3000) and one as user data (build 2500).
    EXPECT_EQ(plan.hosts.commonDataInstalls, 1);
    EXPECT_EQ(plan.hosts.userDataInstalls, 1);
}

TEST_F(CopyPlanTest, FolderTooDeepForItsStylesFolderIsANoteAndAnUnknownSharedFolderStaysEmpty)
{
    // path + "styles" needs 260 characters: one more than the system calls take.
    const std::string deep = "C:\\" + std::string(250, 'd') + "\\";
    Add(SKU_ORLEN, 2500, deep);
    Add(SKU_ORLEN, 2500, "C:\\fine\\");
    Add(SKU_ORLEN, 3000, "C:\\new\\");
    // With an empty shared styles folder the shared step is still listed with an empty
    // destination; the deep host becomes a note with its path as the argument, and the fine host
    // keeps its step.
    EXPECT_EQ(Plan(""), (std::vector<std::string>{
                            STYLES_NOTE, "styles_orlen >  | Slide Styles",
                            "note: Installation path too long, skipping %s" + deep,
                            "styles_orlen > C:\\fine\\styles | Slide Styles", TRANSITIONS_NOTE,
                            "transitions_orlen > " + std::string(TRANSITIONS) + " | Transitions"}));
}

// Each build sits on one side of a threshold: own folder for 2436 through 2631, nothing for 2632
// through 2653, shared styles from 2654 and transitions from 2870.
TEST_F(CopyPlanTest, BuildThresholdsOnBothSides)
{
    const struct {
        int build;
        bool ownFolder, sharedStyles, transitions;
    } cases[] = {
        {0, false, false, false},    {2435, false, false, false}, {2436, true, false, false},
        {2631, true, false, false},  {2632, false, false, false}, {2653, false, false, false},
        {2654, false, true, false},  {2869, false, true, false},  {2870, false, true, true},
    };
    for (const auto& c : cases) {
        memset(hosts, 0, sizeof hosts);
        Add(SKU_ORLEN, c.build, "C:\\h\\");
        std::vector<std::string> steps;
        // Notes are dropped so that only copy steps are compared; copy steps come in the order
        // shared styles, own folder, transitions.
        for (const std::string& line : Plan()) {
            if (line.compare(0, 5, "note:") != 0)
                steps.push_back(line);
        }
        std::vector<std::string> expected;
        if (c.sharedStyles)
            expected.push_back("styles_orlen > " + std::string(STYLES) + " | Slide Styles");
        if (c.ownFolder)
            expected.push_back("styles_orlen > C:\\h\\styles | Slide Styles");
        if (c.transitions)
            expected.push_back("transitions_orlen > " + std::string(TRANSITIONS) + " | Transitions");
        EXPECT_EQ(steps, expected) << c.build;
    }
}

// Alternating editions, every third host at build 3000 and the rest at 2500; the plan must stay
// within MAX_PLAN_STEPS, and the two edition counts together must cover every slot.
TEST_F(CopyPlanTest, FullTableFitsThePlan)
{
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i)
        Add(i % 2 ? SKU_KESTAVO : SKU_ORLEN, i % 3 ? 2500 : 3000, "C:\\h" + std::to_string(i) + "\\");
    Plan();
    EXPECT_LE(plan.stepCount, MAX_PLAN_STEPS);
    EXPECT_EQ(plan.hosts.InstallForKestavo + plan.hosts.InstallForOrlen, MAX_HOST_INSTALLATIONS);
}

}  // namespace
