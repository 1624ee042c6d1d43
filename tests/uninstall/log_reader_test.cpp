// The uninstaller's reading of the install log: how lines are split, and which it
// acts on.
#include <string>
#include <vector>

#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"
#include "uninstall/log_reader.h"

namespace lvfx {
namespace {

class LogReaderTest : public EngineTest {
protected:
    // A found installation whose "styles" folder a "*" line may reach into.
    void SetUp() override
    {
        EngineTest::SetUp();
        AddHost(SKU_ORLEN, 3000, installRoot.Path() + "\\host\\");
    }
    // Replays a log of the given bytes as the uninstaller does.
    int Replay(const std::string& bytes)
    {
        WriteWholeFile(LogPath(), bytes);
        FILE* log = fopen(LogPath().c_str(), "rb");
        EXPECT_NE(log, nullptr);
        int left = 0;
        int acted = ReplayInstallLog(log, installRoot.Path().c_str(), ReplayGuards{}, nullptr, &left);
        fclose(log);
        return acted;
    }
    static const char* Styles() { return "host\\styles\\"; }
};

TEST_F(LogReaderTest, ReplayReadsBareLineFeedsLikeCarriageReturnPairs)
{
    installRoot.Write(std::string(Styles()) + "a.lvs", "");
    installRoot.Write("b.lvs", "");
    EXPECT_EQ(Replay("*" + installRoot.Join(Styles()) + "a.lvs\nb.lvs\r\n"), 2);
    EXPECT_FALSE(installRoot.Exists(std::string(Styles()) + "a.lvs"));
    EXPECT_FALSE(installRoot.Exists("b.lvs"));
}

TEST_F(LogReaderTest, ReplayTakesByte255AsALetterAndLeavesAnUnfinishedLastLine)
{
    const std::string styles = installRoot.Join(Styles());
    installRoot.Write(std::string(Styles()) + "\xff.lvs", "");
    installRoot.Write(std::string(Styles()) + "last.lvs", "");
    EXPECT_EQ(Replay("*" + styles + "\xff.lvs\r\n*" + styles + "last.lvs"), 1);
    EXPECT_FALSE(PathExists(styles + "\xff.lvs"));
    EXPECT_TRUE(PathExists(styles + "last.lvs"));
}

TEST_F(LogReaderTest, ReplayRemovesEmptyFoldersOnly)
{
    installRoot.MakeFolder("empty");
    installRoot.Write("full\\kept.lvs", "");
    EXPECT_EQ(Replay("empty\r\nfull\r\nmissing.lvs\r\n"), 3);
    EXPECT_FALSE(installRoot.Exists("empty"));
    EXPECT_TRUE(installRoot.Exists("full\\kept.lvs"));
}

TEST_F(LogReaderTest, ReplayPassesOverALineTooLongForItsBufferWhole)
{
    const std::string styles = installRoot.Join(Styles());
    installRoot.Write(std::string(Styles()) + "victim.lvs", "");
    installRoot.Write(std::string(Styles()) + "next.lvs", "");
    // Cut at 1023 characters, or restarted there, the line would name the victim.
    std::string head = "*" + styles + "victim.lvs";
    std::string longLine = head + std::string(1023 - head.size(), ' ') + head;
    EXPECT_EQ(Replay(longLine + "\r\n*" + styles + "next.lvs\r\n"), 1);
    EXPECT_TRUE(PathExists(styles + "victim.lvs"));
    EXPECT_FALSE(PathExists(styles + "next.lvs"));
}

// Lines that reach outside are passed over; the safe ones beside them still act.
TEST_F(LogReaderTest, ReplayPassesOverLinesThatReachOutside)
{
    TempFolder outside("outside");
    std::vector<std::string> lines;
    auto victim = [&](const std::string& name) {
        outside.Write(name, "keep me");
        return outside.Join(name);
    };
    std::string outsideName = outside.Path().substr(outside.Path().rfind('\\') + 1);
    lines.push_back("..\\" + outsideName + "\\v1.txt");
    victim("v1.txt");
    lines.push_back(victim("v2.txt"));                 // a drive, no star
    lines.push_back(victim("v3.txt").substr(2));       // a leading separator
    lines.push_back("*\\\\?\\" + victim("v4.txt"));    // device paths
    lines.push_back("*\\\\.\\" + victim("v5.txt"));
    lines.push_back("*\\??\\" + victim("v6.txt"));
    lines.push_back("*" + installRoot.Join(Styles()) + "gone.txt");  // safe lines still act
    lines.push_back("inside.txt");
    installRoot.Write(std::string(Styles()) + "gone.txt", "");
    installRoot.Write("inside.txt", "");
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    EXPECT_EQ(Replay(bytes), 2);
    for (const char* name : {"v1.txt", "v2.txt", "v3.txt", "v4.txt", "v5.txt", "v6.txt"})
        EXPECT_TRUE(outside.Exists(name)) << name;
    EXPECT_FALSE(installRoot.Exists(std::string(Styles()) + "gone.txt"));
    EXPECT_FALSE(installRoot.Exists("inside.txt"));
}

}  // namespace
}  // namespace lvfx
