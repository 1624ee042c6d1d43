// Reading "setup.lvf": only an exact "volumeName" key counts, the last one wins,
// and the value never keeps its line end.
#include <string>

#include "app/setup_file.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {
namespace {

class SetupFileTest : public StateTest {
protected:
    std::string Read(const std::string& setupText)
    {
        TempPack pack(setupText);
        CopyText(installerState->sourceFolder, sizeof installerState->sourceFolder, pack.Path().c_str());
        installerState->volumeName[0] = '\0';
        EXPECT_EQ(ReadSetupFile(), 1);
        return installerState->volumeName;
    }
};

TEST_F(SetupFileTest, TakesTheVolumeNameWithoutItsLineEnd)
{
    EXPECT_EQ(Read("volumeName=Volume 3\r\n"), "Volume 3");
    EXPECT_EQ(Read("volumeName=Volume 3\n"), "Volume 3");
    EXPECT_EQ(Read("volumeName=Volume 3"), "Volume 3");
    // A stray carriage return that text-mode reading leaves in place is dropped too.
    EXPECT_EQ(Read("volumeName=Volume 3\r\r\n"), "Volume 3");
}

TEST_F(SetupFileTest, KeyMustMatchExactly)
{
    EXPECT_EQ(Read("VolumeName=Volume 3\r\n"), "");
    EXPECT_EQ(Read("volumename=Volume 3\r\n"), "");
    EXPECT_EQ(Read("volumeName =Volume 3\r\n"), "");
    EXPECT_EQ(Read(" volumeName=Volume 3\r\n"), "");
    EXPECT_EQ(Read("volumeName\r\n"), "");
    EXPECT_EQ(Read("=x\r\n"), "");
}

TEST_F(SetupFileTest, ValueIsKeptAsWritten)
{
    EXPECT_EQ(Read("volumeName= Volume 3\r\n"), " Volume 3");
    EXPECT_EQ(Read("volumeName=a=b\r\n"), "a=b");
    EXPECT_EQ(Read("volumeName=\r\n"), "");
}

TEST_F(SetupFileTest, OtherLinesAreIgnoredAndTheLastVolumeNameWins)
{
    EXPECT_EQ(Read("publisher=Vantorix\r\n\r\nvolumeName=First\r\nno equals here\r\nvolumeName=Second\r\n"),
              "Second");
    EXPECT_EQ(Read(""), "");
}

TEST_F(SetupFileTest, LongLinesArriveInPiecesAndNothingOverruns)
{
    // The second piece of a 1040-character line starts with the key.
    EXPECT_EQ(Read(std::string(1023, 'a') + "volumeName=Piece\r\n"), "Piece");
    // A value longer than the line buffer keeps its first piece only.
    std::string longValue(3000, 'v');
    std::string name = Read("volumeName=" + longValue + "\r\n");
    EXPECT_EQ(name, std::string(1023 - 11, 'v'));
}

TEST_F(SetupFileTest, MissingFileShowsTheBoxAndQuits)
{
    TempFolder empty;
    CopyText(installerState->sourceFolder, sizeof installerState->sourceFolder, empty.Path().c_str());
    BoxAnswerer answerer(IDOK);
    EXPECT_EQ(ReadSetupFile(), 0);
    MessageBoxInfo box = answerer.Result();
    EXPECT_EQ(box.caption, "Error");
    std::string expected = "Error: Could not open file " + empty.Path() + "\\setup.lvf\n";
    EXPECT_EQ(box.text.substr(0, expected.size()), expected);
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(DrainQuitMessage());
}

}  // namespace
}  // namespace lvfx
