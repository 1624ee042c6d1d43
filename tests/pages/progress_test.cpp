// The installing page's figures.
#include <gtest/gtest.h>

#include <limits.h>

#include "pages/progress.h"

namespace {

TEST(Progress, FractionWidthAndItemLine)
{
    // A zero total counts as nothing done, whatever the done count, so nothing is divided by zero.
    EXPECT_EQ(ProgressFraction(0, 0), 0.0f);
    EXPECT_EQ(ProgressFraction(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(ProgressFraction(2, 3), 2.0f / 3.0f);

    EXPECT_EQ(ProgressFilledWidth(434, 0.0f, 594), 0);
    // 434 × 1/3 is 144.67 and 434 × 2/3 is 289.33: the filled width is cut toward zero, not
    // rounded.
    EXPECT_EQ(ProgressFilledWidth(434, 1.0f / 3.0f, 594), 144);
    EXPECT_EQ(ProgressFilledWidth(434, 2.0f / 3.0f, 594), 289);
    EXPECT_EQ(ProgressFilledWidth(434, 1.0f, 594), 434);
    // Above 100 % the filled part passes the bar's end, but never the page's.
    EXPECT_EQ(ProgressFilledWidth(434, 1.25f, 594), 542);
    // A huge fraction stops at the page's 594, and a negative one at 0.
    EXPECT_EQ(ProgressFilledWidth(434, ProgressFraction(INT_MAX, 1), 594), 594);
    EXPECT_EQ(ProgressFilledWidth(434, ProgressFraction(-3, 1), 594), 0);

    char line[64];
    // 2/3 shows as 67%, so the percent is rounded to the nearest whole; 4 of 3 below shows 133%,
    // not capped at 100.
    FormatItemLine(line, sizeof line, 2, 3, ProgressFraction(2, 3));
    EXPECT_STREQ(line, "Item 2 of 3 - 67% complete.");
    FormatItemLine(line, sizeof line, 4, 3, ProgressFraction(4, 3));
    EXPECT_STREQ(line, "Item 4 of 3 - 133% complete.");
    FormatItemLine(line, sizeof line, 0, 0, ProgressFraction(0, 0));
    EXPECT_STREQ(line, "Item 0 of 0 - 0% complete.");
}

}  // namespace
