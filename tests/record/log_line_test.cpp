// How an install log splits into lines, which path a line names, and which lines are
// never acted on.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/path_list.h"
#include "record/log_line.h"

namespace {

// The log's own folder, which lines without a star are joined to.
const char kFolder[] = "C:\\Program Files\\Vantorix\\Pack - Volume 3";

// The path the line names, or "-" when it is passed over.
std::string PathOf(const std::string& line)
{
    // out starts with junk, so a passed-over line is seen to empty the buffer rather than leave it
    // as it was.
    char out[1024] = "junk";
    if (!InstallLogLinePath(line.c_str(), kFolder, out, sizeof out)) {
        EXPECT_EQ(out[0], '\0');
        return "-";
    }
    return out;
}

// The one rule every reader of the log keeps: what it holds, and the lines read from it.
TEST(LogLine, LinesEndAtLineFeedsAndWhatThisProgramNeverWritesIsPassedOver)
{
    // That line and its CR fill line[LOG_LINE_SIZE] with the terminator; one letter more no longer
    // fits, so the whole line is dropped and reading picks up after its LF.
    const std::string longest(LOG_LINE_SIZE - 2, 'x');  // and its CR: the longest line this program writes
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"*C:\\a.lvs\r\nb.lvs\n\r\n", {"*C:\\a.lvs", "b.lvs", ""}},  // CR LF, a bare LF, an empty line
        {"a\r\r\nb\rc\n", {"a\r", "b\rc"}},  // one CR goes, with its LF only
        {"x\x1Ay\r\n\xff.lvs\r\n", {"x\x1Ay", "\xff.lvs"}},  // 0x1A and 0xFF are letters like any other
        {"kept\r\ncut short", {"kept"}},  // a last line without its LF
        {std::string("with\0nul\r\nnext\r\n", 16), {"next"}},
        {longest + "\r\n" + longest + "y\r\nnext\n", {longest, "next"}},  // too long: passed over whole
    };
    for (const auto& test : cases) {
        // tmpfile opens in binary update mode, so the bytes reach ReadLogLine with no CR LF
        // translation.
        FILE* log = tmpfile();
        ASSERT_NE(log, nullptr);
        fwrite(test.bytes.data(), 1, test.bytes.size(), log);
        rewind(log);
        std::vector<std::string> lines;
        char line[LOG_LINE_SIZE];
        while (ReadLogLine(log, line))
            lines.push_back(line);
        fclose(log);
        EXPECT_EQ(lines, test.lines) << test.bytes.substr(0, 40);
    }
}

// A star marks an absolute line: the star is dropped and the rest is taken as it stands, with no
// folding of . or .. segments.
TEST(LogLine, StarLineNamesItsAbsolutePath)
{
    EXPECT_EQ(PathOf("*C:\\Data\\Styles\\a.lvs"), "C:\\Data\\Styles\\a.lvs");
    EXPECT_EQ(PathOf("*C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\Sunset.lvs"),
              "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\Sunset.lvs");
    // An absolute line may name any place: that is what the installer writes.
    EXPECT_EQ(PathOf("*D:\\Apps\\Host\\..\\Host\\styles\\a.lvs"), "D:\\Apps\\Host\\..\\Host\\styles\\a.lvs");
    // A byte of value 255 is a letter like any other.
    EXPECT_EQ(PathOf("*C:\\Data\\\xff.lvs"), "C:\\Data\\\xff.lvs");
}

// Relative lines get one backslash between the folder and the line; . segments and dots inside a
// name are kept.
TEST(LogLine, OtherLinesAreJoinedToTheLogsFolder)
{
    EXPECT_EQ(PathOf("styles\\a.lvs"), std::string(kFolder) + "\\styles\\a.lvs");
    EXPECT_EQ(PathOf("help"), std::string(kFolder) + "\\help");
    EXPECT_EQ(PathOf("a\\.\\b.txt"), std::string(kFolder) + "\\a\\.\\b.txt");
    EXPECT_EQ(PathOf("notes..txt"), std::string(kFolder) + "\\notes..txt");
    EXPECT_EQ(PathOf(".hidden"), std::string(kFolder) + "\\.hidden");
    // The empty line names the folder itself.
    EXPECT_EQ(PathOf(""), std::string(kFolder) + "\\");
}

// Passed over: any .. segment, also with spaces around it or extra dots, a rooted or
// drive-relative path, a drive letter without the star, and a colon as in a named stream.
TEST(LogLine, RelativeLinesThatLeaveTheLogsFolderArePassedOver)
{
    for (const char* line : {"..", "..\\victim.txt", "styles\\..\\..\\victim.txt", "styles/../../victim.txt",
                             "a\\..", "a\\ ..\\b", "a\\.. \\b", "a\\...\\b", "\\Windows\\victim.txt",
                             "/Windows/victim.txt", "C:\\Windows\\victim.txt", "C:victim.txt",
                             "styles\\a.lvs:stream"}) {
        EXPECT_EQ(PathOf(line), "-") << line;
    }
}

TEST(LogLine, DeviceAndNetworkPathsArePassedOverWithOrWithoutStar)
{
    for (const char* path : {"\\\\?\\C:\\Windows\\victim.txt", "\\\\.\\C:\\Windows\\victim.txt",
                             "\\\\server\\share\\victim.txt", "//server/share/victim.txt", "\\/?/C:/victim.txt",
                             "\\??\\C:\\Windows\\victim.txt", "/?\?/C:/victim.txt", "\\\\.\\PhysicalDrive0"}) {
        EXPECT_EQ(PathOf(std::string("*") + path), "-") << path;
        EXPECT_EQ(PathOf(path), "-") << path;
    }
    EXPECT_EQ(PathOf("*"), "-");
}

TEST(LogLine, SegmentsNamingDosDevicesArePassedOverWithOrWithoutStar)
{
    // Device names are refused in any segment and in any case, with an extension, with trailing
    // dots or spaces, or as the last segment of an absolute path.
    for (const char* path : {"con", "styles\\nul.txt", "C:\\Styles\\AUX", "C:\\Styles\\com1.lvs", "lpt9",
                             "C:/Styles/prn .txt", "C:\\Styles\\conout$", "styles\\Nul. \\a.lvs"}) {
        EXPECT_EQ(PathOf(std::string("*") + path), "-") << path;
        EXPECT_EQ(PathOf(path), "-") << path;
    }
    // Names that only begin with or contain a device name, and COM numbers outside 1 to 9, are
    // ordinary names.
    for (const char* name : {"console.lvs", "com10", "com0", "lpt", "nulls", "a con"})
        EXPECT_NE(PathOf(name), "-") << name;
}

// ParentFolderIs gives 1 only for a file directly inside the folder, comparing without regard to
// case and dropping a segment's trailing dots and spaces; a trailing backslash on the folder is
// ignored.
TEST(LogLine, ParentFolderIsComparedAsWindowsWouldNameIt)
{
    const char styles[] = "C:\\ProgramData\\Vantorix\\Lumivue\\Styles";
    for (const char* path : {"C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\a.lvs",
                             "c:\\programdata\\VANTORIX\\lumivue\\styles\\a.lvs",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles. .\\a.lvs",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\~lvfx.tmp"})
        EXPECT_EQ(ParentFolderIs(path, styles), 1) << path;
    EXPECT_EQ(ParentFolderIs("C:\\Data\\Styles\\a.lvs", "C:\\Data\\styles\\"), 1);
    // The folder itself, a deeper file, a sibling folder sharing the prefix, segments of only dots
    // or of a space and a dot, and a relative or empty path all give 0.
    for (const char* path : {"C:\\ProgramData\\Vantorix\\Lumivue\\Styles",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\sub\\a.lvs",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Stylesx\\a.lvs",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\..",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\...",
                             "C:\\ProgramData\\Vantorix\\Lumivue\\Styles\\ .",
                             "C:\\windows\\win.ini", "a.lvs", ""})
        EXPECT_EQ(ParentFolderIs(path, styles), 0) << path;
    // An empty folder matches nothing.
    EXPECT_EQ(ParentFolderIs("C:\\a.lvs", ""), 0);
}

TEST(LogLine, PathTooLongForTheBufferIsPassedOverNotCut)
{
    char out[32];
    // The path is 37 characters after its star, past out's 32, so it is refused and out emptied
    // rather than cut.
    EXPECT_EQ(InstallLogLinePath("*C:\\a\\very\\long\\path\\that\\does\\not\\fit", kFolder, out, sizeof out), 0);
    EXPECT_EQ(out[0], '\0');
    // The folder alone is 41 characters, so no joined relative line can fit either.
    EXPECT_EQ(InstallLogLinePath("styles\\a.lvs", kFolder, out, sizeof out), 0);
    EXPECT_EQ(out[0], '\0');
    // C:\fits.lvs is 11 characters and fits.
    EXPECT_EQ(InstallLogLinePath("*C:\\fits.lvs", kFolder, out, sizeof out), 1);
}

TEST(LogLine, CompactLinesKeepEachFileOnceInItsFirstPlaceAndDropWhatTheyAreTold)
{
    // Lines are compacted into out in their order: a repeated star line goes, also one differing
    // only in case such as *c:\s\A.LVS, while both note lines stay.
    PathList lines = {}, out = {};
    for (const char* line : {"*C:\\S\\a.lvs", "*C:\\S\\~lvfx1.tmp", "note", "*C:\\S\\b.lvs", "*c:\\s\\A.LVS", "note",
                             "*C:\\S\\b.lvs", "*C:\\S\\~lvfx2.tmp", "*C:\\S\\c.lvs"})
        ASSERT_TRUE(AddToPathList(&lines, line));
    // The callback gets each line, whether it is found only in the earlier runs, and the context
    // pointer; nonzero drops the line, so every ~lvfx line but kept goes.
    const auto dropTemporary = [](const char* line, int, void* kept) -> int {
        return strstr(line, "~lvfx") && strcmp(line, static_cast<const char*>(kept)) != 0;
    };
    char kept[] = "*C:\\S\\~lvfx2.tmp";
    ASSERT_TRUE(CompactLogLines(&lines, dropTemporary, kept, &out));
    std::string joined;
    for (size_t i = 0; i < out.count; ++i)
        joined += std::string(PathListAt(&out, i)) + "|";
    EXPECT_EQ(joined, "*C:\\S\\a.lvs|note|*C:\\S\\b.lvs|note|*C:\\S\\~lvfx2.tmp|*C:\\S\\c.lvs|");
    // A run that began at the sixth line wrote b again, not a: a is the earlier runs' alone.
    PathList again = {};
    std::string earlier;
    const auto noteEarlier = [](const char* line, int earlierOnly, void* noted) -> int {
        if (earlierOnly)
            *static_cast<std::string*>(noted) += std::string(line) + "|";
        return 0;
    };
    // With 5 as the start of the last run, a line is earlier-only when no copy sits at index 5 or
    // later: a (its A.LVS is at 4) and ~lvfx1 are, b at 6 and note at 5 are not; nothing is
    // dropped as the callback returns 0.
    ASSERT_TRUE(CompactLogLines(&lines, noteEarlier, &earlier, &again, 5));
    EXPECT_EQ(earlier, "*C:\\S\\a.lvs|*C:\\S\\~lvfx1.tmp|");
    ClearPathList(&again);
    PathList none = {}, empty = {};
    // An empty list with a null callback and context succeeds with nothing out.
    EXPECT_TRUE(CompactLogLines(&none, nullptr, nullptr, &empty));
    EXPECT_EQ(empty.count, 0u);
    // Each list filled by AddToPathList or CompactLogLines is cleared once used.
    ClearPathList(&lines);
    ClearPathList(&out);
}

}  // namespace
