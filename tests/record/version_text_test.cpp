// Pack versions: what a setup file may write, and how two compare.
#include <gtest/gtest.h>

#include "record/version_text.h"

TEST(VersionText, OneToFourNumbersAreAVersionAndCompareNumberByNumber)
{
    for (const char* good : {"3", "3.1", "1.0.0", "10.20.30.65535", "0.0"})
        EXPECT_TRUE(IsVersionText(good)) << good;
    for (const char* bad : {"", "3.", ".3", "3..1", "1.2.3.4.5", "3.1b", "v3", "3,1", "65536", "123456", " 3.1",
                            "3.1 "})
        EXPECT_FALSE(IsVersionText(bad)) << bad;
    const struct {
        const char *a, *b;
        int order;
    } pairs[] = {{"3.1", "3.1.0", 0}, {"3.10", "3.9", 1}, {"2.9.9", "3", -1}, {"1.0.0.1", "1", 1}, {"", "0", 0}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(CompareVersions(pair.a, pair.b), pair.order) << pair.a << " " << pair.b;
        EXPECT_EQ(CompareVersions(pair.b, pair.a), -pair.order) << pair.a << " " << pair.b;
    }
    unsigned long major = 9, minor = 9;
    VersionMajorMinor("3.14.2", &major, &minor);
    EXPECT_EQ(major, 3u);
    EXPECT_EQ(minor, 14u);
    VersionMajorMinor("7", &major, &minor);
    EXPECT_EQ(minor, 0u);
}
