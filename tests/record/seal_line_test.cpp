// The lines of a sealed pack's list: what sha256sum writes is read, anything that could
// name a file outside the pack is not, and what is written reads back.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "record/seal_line.h"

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

}  // namespace
