// The button face lightened toward white.
#include <gtest/gtest.h>

#include "ui/colour.h"

namespace {

uint32_t Grey(unsigned v)
{
    return v | v << 8 | v << 16;
}

TEST(LightFaceColour, MatchesTheWorkedExamples)
{
    EXPECT_EQ(LightFaceColour(Grey(240)), Grey(251));
    EXPECT_EQ(LightFaceColour(Grey(192)), Grey(238));
    EXPECT_EQ(LightFaceColour(Grey(0)), Grey(188));
    EXPECT_EQ(LightFaceColour(Grey(255)), Grey(255));
    // Each component on its own: red 0, green 192, blue 255.
    EXPECT_EQ(LightFaceColour(0 | 192u << 8 | 255u << 16), 188u | 238u << 8 | 255u << 16);
}

}  // namespace
