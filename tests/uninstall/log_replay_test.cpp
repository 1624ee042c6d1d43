// The uninstaller's replay of the install log: which lines it acts on, read by the
// log's own rule.
#include <string>
#include <vector>

#include "hosts/host_probe.h"
#include "record/log_file.h"
#include "tests/engine/engine_fixture.h"
#include "uninstall/log_replay.h"

namespace lvfx {
namespace {

class LogReplayTest : public EngineTest {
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
        FILE* log = OpenLogForReading(LogPath().c_str());
        EXPECT_NE(log, nullptr);
        int left = 0;
        int acted = ReplayInstallLog(log, ReplayScope{&installerState->record, installRoot.Path().c_str(), nullptr},
                                     nullptr, &left);
        fclose(log);
        return acted;
    }
    static const char* Styles() { return "host\\styles\\"; }
};

TEST_F(LogReplayTest, ReplayRemovesEmptyFoldersOnly)
{
    installRoot.MakeFolder("empty");
    installRoot.Write("full\\kept.lvs", "");
    EXPECT_EQ(Replay("empty\r\nfull\r\nmissing.lvs\r\n"), 3);
    EXPECT_FALSE(installRoot.Exists("empty"));
    EXPECT_TRUE(installRoot.Exists("full\\kept.lvs"));
}

// Lines that reach outside are passed over; the safe ones beside them still act.
TEST_F(LogReplayTest, ReplayPassesOverLinesThatReachOutside)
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
