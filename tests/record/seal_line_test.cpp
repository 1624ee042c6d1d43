// The lines of a sealed pack's list: what sha256sum writes is read, anything that could
// name a file outside the pack is not, and what is written reads back.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "record/seal_line.h"
#include "record/seal_list.h"

namespace {

const std::string HASH = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";  // of nothing

TEST(SealLine, ReadsWhatSha256sumWritesAndNothingThatLeavesThePack)
{
    const struct {
        std::string line;
        const char* path;  // null: refused
    } cases[] = {
        {HASH + "  setup.lvf", "setup.lvf"},
        {HASH + " *styles_orlen/Gold Frame.fvh", "styles_orlen\\Gold Frame.fvh"},
        {"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855  a\\b.fvv", "a\\b.fvv"},
        {HASH.substr(1) + "  setup.lvf", nullptr},
        {"g" + HASH.substr(1) + "  setup.lvf", nullptr},
        {HASH + " setup.lvf", nullptr},
        {HASH + "  ", nullptr},
        {HASH, nullptr},
        {HASH + "  /etc/passwd", nullptr},
        {HASH + "  \\Windows\\win.ini", nullptr},
        {HASH + "  C:setup.lvf", nullptr},
        {HASH + "  setup.lvf:stream", nullptr},
        {HASH + "  ../setup.lvf", nullptr},
        {HASH + "  styles/../../x", nullptr},
        {HASH + "  styles//x", nullptr},
        {HASH + "  ./setup.lvf", nullptr},
        {HASH + "  styles/", nullptr},
        {HASH + "  con", nullptr},
        {HASH + "  styles\\nul.fvh", nullptr},
        {HASH + "  bad\tname", nullptr},
    };
    for (const auto& c : cases) {
        unsigned char hash[SEAL_HASH_SIZE];
        char path[64];
        EXPECT_EQ(ReadSealLine(c.line.c_str(), hash, path, sizeof path), c.path != nullptr) << c.line;
        if (c.path) {
            EXPECT_STREQ(path, c.path);
            EXPECT_EQ(hash[0], 0xe3);
            EXPECT_EQ(hash[SEAL_HASH_SIZE - 1], 0x55);
        }
    }
    // Too long for the buffer: refused, not cut.
    char small[8];
    unsigned char hash[SEAL_HASH_SIZE];
    EXPECT_FALSE(ReadSealLine((HASH + "  setup.lvf").c_str(), hash, small, sizeof small));

    char line[128];
    ASSERT_TRUE(FormatSealLine(hash, "styles_orlen\\Gold Frame.fvh", line, sizeof line));
    EXPECT_STREQ(line, (HASH + "  styles_orlen/Gold Frame.fvh").c_str());
    char path[64];
    EXPECT_TRUE(ReadSealLine(line, hash, path, sizeof path));
    EXPECT_FALSE(FormatSealLine(hash, "styles_orlen\\Gold Frame.fvh", line, 70));
}

// A list as a publisher writes it: found by either slash and either case, one walk's
// files told from the folder's others, and a list with a bad or repeated line refused.
TEST(SealLine, ListFindsEachFileAndTellsWhatAWalkMissed)
{
    const std::string text = "\xEF\xBB\xBF" + HASH + "  setup.lvf\r\n\n" + HASH + "  styles_orlen/A.fvh\n" + HASH +
                             " *styles_orlen\\b.fvh\n" + HASH + "  styles_orlen/sub/c.fvh\n" + HASH + "  styles_kestavo/a.fvh";
    SealList list = {};
    size_t badLine = 99;
    // The byte-order mark is the decoder's to drop: here it spoils the first line.
    EXPECT_FALSE(ReadSealList(text.c_str(), text.size(), &list, &badLine));
    EXPECT_EQ(badLine, 1u);
    ASSERT_TRUE(ReadSealList(text.c_str() + 3, text.size() - 3, &list, &badLine));
    EXPECT_EQ(list.count, 5u);
    ASSERT_NE(FindSealEntry(&list, "STYLES_ORLEN\\a.fvh"), nullptr);
    EXPECT_EQ(FindSealEntry(&list, "styles_orlen/b.fvh")->line, 4u);
    EXPECT_EQ(FindSealEntry(&list, "styles_orlen\\d.fvh"), nullptr);

    const unsigned walk = BeginSealWalk(&list);
    EXPECT_NE(MarkWalked(&list, walk, "styles_orlen\\a.FVH"), nullptr);
    EXPECT_EQ(MarkWalked(&list, walk, "styles_orlen/extra.fvh"), nullptr);
    ASSERT_NE(FirstUnwalked(&list, walk, "styles_orlen"), nullptr);
    EXPECT_STREQ(FirstUnwalked(&list, walk, "styles_orlen")->path, "styles_orlen\\b.fvh");
    MarkWalked(&list, walk, "styles_orlen\\b.fvh");
    EXPECT_EQ(FirstUnwalked(&list, walk, "styles_orlen"), nullptr);  // sub\c.fvh is no file of the folder
    EXPECT_NE(FirstUnwalked(&list, BeginSealWalk(&list), "styles_orlen"), nullptr);  // a new walk starts afresh

    const std::string twice = HASH + "  a/x\n" + HASH + "  b\n" + HASH + "  A\\X\n";
    EXPECT_FALSE(ReadSealList(twice.c_str(), twice.size(), &list, &badLine));
    EXPECT_EQ(badLine, 3u);
    EXPECT_FALSE(list.sealed);
    FreeSealList(&list);
}

}  // namespace
