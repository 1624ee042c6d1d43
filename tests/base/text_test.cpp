// Bounded text helpers and the module path split.
#include <gtest/gtest.h>

#include <string.h>

#include "base/text.h"

namespace {

TEST(FormatText, FitsOrIsCutAndAlwaysTerminated)
{
    char out[8];
    memset(out, 'x', sizeof out);
    // A return of 1 means the whole text fit; 0 means it was cut, and the buffer still ends in a
    // terminator.
    EXPECT_EQ(FormatText(out, sizeof out, "%s-%d", "ab", 12), 1);
    EXPECT_STREQ(out, "ab-12");
    // Seven characters plus the terminator fill the eight bytes exactly, so this still counts as a
    // fit.
    EXPECT_EQ(FormatText(out, sizeof out, "%s", "1234567"), 1);
    EXPECT_STREQ(out, "1234567");
    EXPECT_EQ(FormatText(out, sizeof out, "%s", "12345678"), 0);
    EXPECT_STREQ(out, "1234567");
    EXPECT_EQ(FormatText(out, sizeof out, "%s and more", "a long text"), 0);
    EXPECT_EQ(strlen(out), 7u);
    // A one-byte buffer has room for the terminator alone, so any non-empty text is cut to
    // nothing.
    char one[1] = {'x'};
    EXPECT_EQ(FormatText(one, 1, "%s", "a"), 0);
    EXPECT_EQ(one[0], '\0');
}

TEST(FormatText, RoundsLikeTheItemLine)
{
    char out[64];
    // 2/3 × 100 is 66.67, which %.0f rounds up to 67, not down to 66.
    FormatText(out, sizeof out, "Item %d of %d - %.0f%% complete.", 2, 3, 2.0f / 3.0f * 100.0);
    EXPECT_STREQ(out, "Item 2 of 3 - 67% complete.");
}

TEST(CopyText, CopiesAppendsAndCuts)
{
    char out[6];
    EXPECT_EQ(CopyText(out, sizeof out, "abc"), 1);
    // "abc" plus "de" is five characters, which with the terminator fills all six bytes.
    EXPECT_EQ(AppendText(out, sizeof out, "de"), 1);
    EXPECT_STREQ(out, "abcde");
    // Another character would need seven bytes, so the append is refused and the earlier text is
    // left as it was.
    EXPECT_EQ(AppendText(out, sizeof out, "f"), 0);
    EXPECT_STREQ(out, "abcde");
    EXPECT_EQ(CopyText(out, sizeof out, "0123456789"), 0);
    EXPECT_STREQ(out, "01234");
}

TEST(EqualsIgnoringAsciiCase, FoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(EqualsIgnoringAsciiCase("UNINSTALL.EXE", "uninstall.exe"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("Uninstall.exe", "uninstall.exe"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("uninstall2.exe", "uninstall.exe"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("my uninstall.exe", "uninstall.exe"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("uninstall.ex", "uninstall.exe"));
    // These two bytes differ only by letter case in a one-byte code page, but only ASCII letters
    // are folded, so they stay unequal.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC9", "\xE9"));
}

TEST(SplitModulePath, KeepsTheFolderWithoutItsSeparator)
{
    char path[64] = "C:\\Packs\\Pack1\\setup.exe";
    char name[16];
    SplitModulePath(path, name, sizeof name);
    EXPECT_STREQ(path, "C:\\Packs\\Pack1");
    EXPECT_STREQ(name, "setup.exe");

    char root[64] = "C:\\setup.exe";
    SplitModulePath(root, name, sizeof name);
    // The separator after a drive letter is dropped as well, leaving only "C:".
    EXPECT_STREQ(root, "C:");
    EXPECT_STREQ(name, "setup.exe");

    char slash[64] = "D:/a/uninstall.exe";
    SplitModulePath(slash, name, sizeof name);
    EXPECT_STREQ(slash, "D:/a");
    EXPECT_STREQ(name, "uninstall.exe");

    char bare[64] = "setup.exe";
    SplitModulePath(bare, name, sizeof name);
    EXPECT_STREQ(bare, "");
    EXPECT_STREQ(name, "setup.exe");

    char longName[64] = "C:\\a\\a-file-name-longer-than-sixteen.exe";
    SplitModulePath(longName, name, sizeof name);
    EXPECT_STREQ(longName, "C:\\a");
    // The name is cut to fit, so it fills the sixteen-byte buffer with fifteen characters and a
    // terminator.
    EXPECT_EQ(strlen(name), sizeof name - 1);
}

// What the system's limits count: UTF-16 units of UTF-8 text, or bytes of any other.
TEST(SystemCharacters, CountsUtf16UnitsOfUtf8TextAndBytesOfOther)
{
    EXPECT_EQ(SystemCharacters("C:\\Packs"), 8u);
    // Two- and three-byte sequences count one unit each and the four-byte one counts two: 1 + 1 +
    // 2 = 4.
    EXPECT_EQ(SystemCharacters("\xD0\x96\xE6\x95\x88\xF0\x9F\x98\x80"), 4u);  // Ж, a CJK one, one beyond U+FFFF
    EXPECT_EQ(SystemCharacters("caf\xE9"), 4u);  // not UTF-8: a one-byte code page
}

}  // namespace
