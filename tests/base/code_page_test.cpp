// Text between the code pages, in a process that runs in UTF-8 as the program does
// (app_tests carries the program's manifest).
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "base/code_page.h"

namespace {

TEST(CodePage, ConversionsAreExactOrSayNoAndStayInTheirBuffer)
{
    char out[8];
    EXPECT_EQ(NameFromWide(L"Caf\u00E9", out, sizeof out), 1);
    EXPECT_STREQ(out, "Caf\xC3\xA9");
    EXPECT_EQ(NameFromWide(L"Caf\xD800", out, sizeof out), 0);  // a lone surrogate has no exact form
    // Too small: nothing but the terminator, inside the buffer.
    char small[8];
    memset(small, 'x', sizeof small);
    EXPECT_EQ(NameFromWide(L"Caf\u00E9", small, 1), 0);
    EXPECT_EQ(std::string(small, sizeof small), std::string("\0xxxxxxx", 8));
    memset(small, 'x', sizeof small);
    EXPECT_EQ(DecodeFileText("Caf\xE9", 4, small, 2), 0);
    EXPECT_LT(strnlen(small, 2), 2u);
    EXPECT_EQ(std::string(small + 2, 6), "xxxxxx");
    char utf8[16];
    EXPECT_EQ(EncodeUtf8("\xC2\xA9 x", utf8, sizeof utf8), 1);
    EXPECT_STREQ(utf8, "\xC2\xA9 x");
}

}  // namespace
