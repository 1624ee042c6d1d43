// Reading "setup.lvf": only an exact "volumeName" key counts, the last one wins,
// the value never keeps its line end, and a value that is no folder name is refused.
#include <string>

#include "app/setup_file.h"
#include "base/exit_codes.h"
#include "state_fixture.h"
#include "test_support.h"
#include "ui/error_box.h"

namespace lvfx {
namespace {

const char kRefused[] = "<refused>";

class SetupFileTest : public StateTest {
protected:
    // The volume name read, or kRefused (a silent run: the box goes to the log).
    std::string Read(const std::string& setupText)
    {
        TempPack pack(setupText);
        InstallRecord* record = &installerState->record;
        CopyText(record->sourceFolder, sizeof record->sourceFolder, pack.Path().c_str());
        record->volumeName[0] = '\0';
        SetSilentRun(1);
        int read = ReadSetupFile(record, &installerState->sourceHold, &installerState->seal) == EXIT_DONE;
        SetSilentRun(0);
        EXPECT_EQ(quitting, read ? 0 : 1);
        quitting = 0;
        DrainQuitMessage();
        return read ? record->volumeName : kRefused;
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
    EXPECT_EQ(Read("VolumeName=Volume 3\r\n"), kRefused);
    EXPECT_EQ(Read("volumename=Volume 3\r\n"), kRefused);
    EXPECT_EQ(Read("volumeName =Volume 3\r\n"), kRefused);
    EXPECT_EQ(Read(" volumeName=Volume 3\r\n"), kRefused);
    EXPECT_EQ(Read("volumeName\r\n"), kRefused);
    EXPECT_EQ(Read("=x\r\n"), kRefused);
}

TEST_F(SetupFileTest, ValueIsKeptAsWritten)
{
    EXPECT_EQ(Read("volumeName= Volume 3\r\n"), " Volume 3");
    EXPECT_EQ(Read("volumeName=a=b\r\n"), "a=b");
}

TEST_F(SetupFileTest, OtherLinesAreIgnoredAndTheLastVolumeNameWins)
{
    EXPECT_EQ(Read("publisher=Vantorix\r\n\r\nvolumeName=First\r\nno equals here\r\nvolumeName=Second\r\n"),
              "Second");
}

TEST_F(SetupFileTest, LongLinesArriveInPiecesAndNothingOverruns)
{
    // The second piece of a 1040-character line starts with the key.
    EXPECT_EQ(Read(std::string(1023, 'a') + "volumeName=Piece\r\n"), "Piece");
    // A value longer than the line buffer keeps its first piece only, and is refused.
    EXPECT_EQ(Read("volumeName=" + std::string(3000, 'v') + "\r\n"), kRefused);
}

// The name becomes a folder and a registry key: one name of its own, or nothing at all.
TEST_F(SetupFileTest, VolumeNameThatIsNoFolderNameIsRefusedWithTheProblemNamed)
{
    EXPECT_EQ(Read("volumeName=" + std::string(100, 'v')), std::string(100, 'v'));
    for (const char* bad : {"", "..", ".", "..\\..\\Victim", "a/b", "C:", "a*", "a?", "\"a\"", "<a>", "a|b",
                            "Volume 3.", "Volume 3 ", "tab\there"})
        EXPECT_EQ(Read(std::string("volumeName=") + bad), kRefused) << bad;
    EXPECT_EQ(Read("volumeName=" + std::string(101, 'v')), kRefused);
    EXPECT_EQ(Read(""), kRefused);
}

TEST_F(SetupFileTest, MissingFileShowsTheBoxAndQuits)
{
    TempFolder empty;
    FillRecord(empty.Path());
    BoxAnswerer answerer(IDOK);
    EXPECT_EQ(ReadSetupFile(&installerState->record, &installerState->sourceHold, nullptr), EXIT_NO_SETUP_FILE);
    MessageBoxInfo box = answerer.Result();
    EXPECT_EQ(box.caption, "Error");
    std::string expected = "Error: Could not open file " + empty.Path() + "\\setup.lvf\n";
    EXPECT_EQ(box.text.substr(0, expected.size()), expected);
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(DrainQuitMessage());
}

}  // namespace
}  // namespace lvfx
