// The cyclic search of the keyboard chain.
#include <gtest/gtest.h>

#include "ui/tab_order.h"

namespace {

TEST(NextTabIndex, WrapsAroundAndSkipsUnusableEntries)
{
    const unsigned char usable[] = {1, 0, 1, 0};
    // The arguments are the usable flags, their count, the start index and the direction (0
    // forward, 1 back). Forward from 0 skips 1 and stops at 2. Forward from 2 skips 3 and wraps to
    // 0.
    EXPECT_EQ(NextTabIndex(usable, 4, 0, 0), 2);
    EXPECT_EQ(NextTabIndex(usable, 4, 2, 0), 0);
    EXPECT_EQ(NextTabIndex(usable, 4, 0, 1), 2);
    EXPECT_EQ(NextTabIndex(usable, 4, 2, 1), 0);
    // From an unusable start the search still moves on.
    EXPECT_EQ(NextTabIndex(usable, 4, 3, 0), 0);
    EXPECT_EQ(NextTabIndex(usable, 4, 1, 1), 0);
}

TEST(NextTabIndex, StaysWhenNothingElseIsUsableOrTheStartIsOutside)
{
    const unsigned char alone[] = {0, 1, 0};
    // With only index 1 usable, both directions stay on it. A start outside 0 to count-1 (-1 or
    // 3), or a count of 0, comes back unchanged.
    EXPECT_EQ(NextTabIndex(alone, 3, 1, 0), 1);
    EXPECT_EQ(NextTabIndex(alone, 3, 1, 1), 1);
    const unsigned char none[] = {0, 0};
    EXPECT_EQ(NextTabIndex(none, 2, 0, 0), 0);
    EXPECT_EQ(NextTabIndex(alone, 3, -1, 0), -1);
    EXPECT_EQ(NextTabIndex(alone, 3, 3, 1), 3);
    EXPECT_EQ(NextTabIndex(alone, 0, 0, 0), 0);
}

}  // namespace
