// Random inputs, from a fixed seed, through every parser and formatter that needs no
// Windows call. Each output buffer is a heap block of exactly its stated size, so the
// address sanitizer stops the run at the first byte written past it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "record/setup_line.h"
#include "base/text.h"
#include "engine/effect_name.h"
#include "record/log_line.h"
#include "record/seal_line.h"
#include "record/seal_list.h"
#include "record/version_text.h"
#include "base/path_list.h"
#include "engine/space_need.h"
#include "hosts/version_line.h"
#include "uninstall/script_text.h"

namespace {

// Text that is mostly made of the characters these parsers care about.
std::string RandomText(std::mt19937& random, size_t maxLength)
{
    static const char alphabet[] = "volumeName=.\\/:*?%&^|<>() \"\r\nfvhFVVlst0123456789$\xFF";
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string text(length(random), ' ');
    for (char& c : text)
        c = alphabet[pick(random)];
    if (random() % 4 == 0)
        text = "volumeName=" + text;
    if (random() % 4 == 0)
        text = "*" + text;
    return text;
}

struct Block {
    explicit Block(size_t size) : size(size), bytes(static_cast<char*>(malloc(size))) { memset(bytes, 'x', size); }
    ~Block() { free(bytes); }
    size_t size;
    char* bytes;
};

TEST(PureInputs, NoParserOrFormatterWritesPastItsBuffer)
{
    std::mt19937 random(20261207);
    PathList paths = {};
    std::unique_ptr<SpaceNeeds> needs(new SpaceNeeds());
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(random, round % 50 == 0 ? 3000 : 300);
        // Size 0 too: nothing may then be written, nor read back.
        const size_t size = random() % 65;

        Block volume(size);
        if (size > 0)
            volume.bytes[0] = '\0';
        EXPECT_FALSE(ParseSetupLine(text.c_str(), "volumeName", volume.bytes, volume.size) && size == 0);
        if (size > 0) {
            EXPECT_LT(strnlen(volume.bytes, size), size);
        }

        // The command line: the arguments lie inside it, the switches within their fields.
        const char* arguments = SkipProgramName(text.c_str());
        EXPECT_TRUE(arguments >= text.c_str() && arguments <= text.c_str() + text.size());
        CommandLine commandLine;
        ParseCommandLine(arguments, &commandLine);
        EXPECT_LT(strnlen(commandLine.logPath, sizeof commandLine.logPath), sizeof commandLine.logPath);
        EXPECT_LT(strnlen(commandLine.badSwitch, sizeof commandLine.badSwitch), sizeof commandLine.badSwitch);

        // Versions: the check and the comparison read nothing past the text's end.
        if (IsVersionText(text.c_str())) {
            EXPECT_LT(text.size(), static_cast<size_t>(VERSION_TEXT_SIZE));
        }
        EXPECT_EQ(CompareVersions(text.c_str(), text.c_str()), 0);
        unsigned long major, minor;
        VersionMajorMinor(text.c_str(), &major, &minor);

        float version;
        int build;
        ParseVersionLine(text.c_str(), &version, &build);
        EXPECT_GE(build, 0);
        EXPECT_LE(build, 9999);

        Block mapped(size), shown(size), path(size), quoted(size), doubled(size), formatted(size);
        MapEffectFileName(text.c_str(), mapped.bytes, mapped.size);
        EffectDisplayName(text.c_str(), shown.bytes, shown.size);
        InstallLogLinePath(text.c_str(), "C:\\Packs\\Pack 1", path.bytes, path.size);
        // A seal's line, its hash well formed for the path to be read.
        unsigned char hash[SEAL_HASH_SIZE] = {};
        Block sealed(size);
        const std::string sealLine = std::string(2 * SEAL_HASH_SIZE, 'a') + "  " + text;
        ReadSealLine(sealLine.c_str(), hash, sealed.bytes, sealed.size);
        FormatSealLine(hash, text.c_str(), sealed.bytes, sealed.size);
        // A whole list of such lines, and of random ones, looked into.
        SealList list = {};
        size_t badLine;
        const std::string listText = sealLine + "\n" + sealLine.substr(0, size) + "\r\n" + text;
        if (ReadSealList(listText.c_str(), listText.size(), &list, &badLine)) {
            const unsigned walk = BeginSealWalk(&list);
            MarkWalked(&list, walk, text.c_str());
            FirstUnwalked(&list, walk, text.c_str());
        }
        FreeSealList(&list);
        FormatScriptPath(quoted.bytes, quoted.size, text.c_str(), NeedsScriptQuotes(text.c_str()));
        DoubleScriptPercents(doubled.bytes, doubled.size, text.c_str());
        FormatText(formatted.bytes, formatted.size, "%s - %s", text.c_str(), text.c_str());
        AppendText(formatted.bytes, formatted.size, text.c_str());
        Block shortText(size);
        FormatSpaceShortText(shortText.bytes, shortText.size, text.c_str(), random(), random());
        for (const Block* block : {&mapped, &shown, &formatted, &shortText, &sealed}) {
            if (size > 0) {
                EXPECT_LT(strnlen(block->bytes, block->size), block->size);
            }
        }

        // A log of such lines, a NUL among them now and then: each line read fits its buffer.
        if (round % 10 == 0) {
            FILE* log = tmpfile();
            ASSERT_NE(log, nullptr);
            fwrite(text.data(), 1, text.size(), log);
            fwrite("\0\n", 1, random() % 3, log);
            fwrite(text.data(), 1, text.size(), log);
            rewind(log);
            Block line(LOG_LINE_SIZE);
            while (ReadLogLine(log, line.bytes))
                EXPECT_EQ(strcspn(line.bytes, "\n"), strnlen(line.bytes, LOG_LINE_SIZE - 1));
            fclose(log);
        }

        std::vector<char> modulePath(text.begin(), text.end());
        modulePath.push_back('\0');
        Block fileName(size);
        SplitModulePath(modulePath.data(), fileName.bytes, fileName.size);
        if (size > 0) {
            EXPECT_LT(strnlen(fileName.bytes, size), size);
        }

        // UTF-8 cut anywhere, as a text read up to a limit is: only a character cut at the
        // end goes, and what stays is UTF-8. Any bytes at all are judged without a stray read.
        std::string utf8;
        for (size_t i = 0; i < size; ++i) {
            static const char* const characters[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
            utf8 += characters[random() % 4];
        }
        const size_t cut = utf8.empty() ? 0 : random() % utf8.size();
        const size_t kept = CompleteUtf8Length(utf8.c_str(), cut);
        EXPECT_TRUE(kept <= cut && cut - kept < 4 && IsUtf8(utf8.c_str(), kept)) << cut;
        EXPECT_FALSE(IsUtf8(text.c_str(), text.size()) && text.find('\xFF') != std::string::npos);

        // Folders of any length, and a list of paths, kept whole.
        if (round % 1000 == 0)
            needs->count = 0;
        AddSpaceNeed(needs.get(), text.c_str(), 1);
        for (size_t i = 0; i < needs->count; ++i)
            EXPECT_LT(strlen(needs->needs[i].folder), static_cast<size_t>(PLAN_PATH_SIZE));
        if (round % 500 == 0)
            ClearPathList(&paths);
        ASSERT_EQ(AddToPathList(&paths, text.c_str()), 1);
        EXPECT_STREQ(PathListAt(&paths, paths.count - 1), text.c_str());
        EXPECT_EQ(PathListHas(&paths, text.c_str()), 1);
    }
    ClearPathList(&paths);
}

TEST(SpaceNeeds, FiguresAreRoundedSoThatAShortDriveNeverLooksEnough)
{
    char text[256];
    FormatSpaceShortText(text, sizeof text, "C:\\", (3ull << 20) + 1, (4ull << 20) - 1);
    EXPECT_STREQ(text, "There is not enough free disk space on C:\\ for the effects.\n"
                       "4 MB are needed there, but only 3 MB are free.");
    SpaceNeeds needs = {};
    AddSpaceNeed(&needs, "C:\\a\\x.lvs", 5);
    AddSpaceNeed(&needs, "D:\\b\\y.lvs", 7);
    AddSpaceNeed(&needs, "C:\\a\\z.lvs", 6);
    ASSERT_EQ(needs.count, 2u);
    EXPECT_STREQ(needs.needs[0].folder, "C:\\a");
    EXPECT_EQ(needs.needs[0].bytes, 11u);
    EXPECT_EQ(needs.needs[1].bytes, 7u);
}

}  // namespace
