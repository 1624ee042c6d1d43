// The destination names of content files and the names shown while copying.
#include <gtest/gtest.h>

#include <string>

#include "engine/effect_name.h"

namespace {

// Maps name into a 1024-byte buffer and expects the call to report success with 1, naming the
// input when it does not.
std::string Mapped(const char* name)
{
    char out[1024];
    EXPECT_EQ(MapEffectFileName(name, out, sizeof out), 1) << name;
    return out;
}

std::string Shown(const char* name)
{
    char out[1024];
    // Only the text is checked; no return value is looked at.
    EffectDisplayName(name, out, sizeof out);
    return out;
}

TEST(EffectName, StyleAndTransitionExtensionsBecomeTheHostsInLowerCase)
{
    EXPECT_EQ(Mapped("Sunset.fvh"), "Sunset.lvs");
    EXPECT_EQ(Mapped("Sunset.FVH"), "Sunset.lvs");
    EXPECT_EQ(Mapped("Wipe.fvv"), "Wipe.lvt");
    EXPECT_EQ(Mapped("Wipe.FvV"), "Wipe.lvt");
    // Only the last three characters count, whatever precedes them.
    EXPECT_EQ(Mapped("xfvh"), "xlvs");
    EXPECT_EQ(Mapped("fvv"), "lvt");
    EXPECT_EQ(Mapped("a.fvh.fvv"), "a.fvh.lvt");
}

TEST(EffectName, OtherNamesAndShortNamesAreKept)
{
    EXPECT_EQ(Mapped("readme.txt"), "readme.txt");
    EXPECT_EQ(Mapped("Sunset.fvx"), "Sunset.fvx");
    EXPECT_EQ(Mapped("Sunset.fhv"), "Sunset.fhv");
    // With a trailing space the last three characters are "vh ", so the name stays as it is.
    EXPECT_EQ(Mapped("Sunset.fvh "), "Sunset.fvh ");
    EXPECT_EQ(Mapped("vh"), "vh");
    EXPECT_EQ(Mapped("h"), "h");
    EXPECT_EQ(Mapped(""), "");
    EXPECT_EQ(Mapped("ix"), "ix");
}

TEST(EffectName, NameTooLongForTheBufferIsCutAndReported)
{
    char out[8];
    // The 8-byte buffer holds 7 characters and the terminator, so "Sunset." is what fits, and 0
    // reports that the name was cut.
    EXPECT_EQ(MapEffectFileName("Sunset.fvh", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "Sunset.");
}

TEST(EffectName, DisplayNameIsCutAtTheLastPoint)
{
    EXPECT_EQ(Shown("Sunset.lvs"), "Sunset");
    EXPECT_EQ(Shown("Wide.Wipe.lvt"), "Wide.Wipe");
    // With no point in it, the whole name is shown.
    EXPECT_EQ(Shown("xlvs"), "xlvs");
    EXPECT_EQ(Shown("IX"), "IX");
    // A point at the very end leaves everything before it.
    EXPECT_EQ(Shown("trailing."), "trailing");
}

}  // namespace
