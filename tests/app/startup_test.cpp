// Start-up steps: the default install folder, the quit routine, the message loop's
// Alt+X, and the end of a run whose frame window cannot be made.
#include <string>

#include "app/installer_window.h"
#include "app/startup.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {
namespace {

const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

class InstallFolderTest : public StateTest {
protected:
    RegistryValueGuard guard{HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir"};

    std::string FolderFor(const char* volume)
    {
        CopyText(installerState->volumeName, sizeof installerState->volumeName, volume);
        EXPECT_EQ(SetDefaultInstallFolder(), 1);
        return installerState->installFolder;
    }
};

TEST_F(InstallFolderTest, JoinsProgramFilesVendorProductAndVolume)
{
    SetRegistryString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "D:\\Apps\\");
    EXPECT_EQ(FolderFor("Volume 3"), "D:\\Apps\\Vantorix\\Lumivue Effects Pack - Volume 3");
    SetRegistryString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "D:\\Apps");
    EXPECT_EQ(FolderFor("Volume 3"), "D:\\Apps\\Vantorix\\Lumivue Effects Pack - Volume 3");
    EXPECT_EQ(FolderFor(""), "D:\\Apps\\Vantorix\\Lumivue Effects Pack - ");
}

TEST_F(InstallFolderTest, FallsBackWhenTheValueIsMissingEmptyOrNotAString)
{
    const std::string fallback = "C:\\Program Files\\Vantorix\\Lumivue Effects Pack - Volume 3";
    SetRegistryString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "");
    EXPECT_EQ(FolderFor("Volume 3"), fallback);
    SetRegistryDword(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", 0x433a5c41);
    EXPECT_EQ(FolderFor("Volume 3"), fallback);
    SetRegistryString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", std::string(400, 'p'));
    EXPECT_EQ(FolderFor("Volume 3"), fallback);
    {
        HKEY key;
        ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kCurrentVersion, &key), ERROR_SUCCESS);
        RegDeleteValueA(key, "ProgramFilesDir");
        RegCloseKey(key);
    }
    EXPECT_EQ(FolderFor("Volume 3"), fallback);
}

TEST_F(InstallFolderTest, LongVolumeNameIsCutToTheFolderBuffer)
{
    SetRegistryString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", "D:\\Apps\\");
    std::string folder = FolderFor(std::string(1000, 'v').c_str());
    EXPECT_EQ(folder.size(), sizeof installerState->installFolder - 1);
    const std::string start = "D:\\Apps\\Vantorix\\Lumivue Effects Pack - vvv";
    EXPECT_EQ(folder.substr(0, start.size()), start);
}

using QuitTest = StateTest;

TEST_F(QuitTest, QuitKeepsTheStateUntilTheLoopHasEnded)
{
    InstallerState* state = installerState;
    EXPECT_EQ(QuitInstaller(), 1);
    EXPECT_EQ(quitting, 1);
    // Still reachable by handlers and the worker; released by the program entry after the loop.
    EXPECT_EQ(installerState, state);
    EXPECT_EQ(RunMessageLoop(), 0);
    ReleaseInstallerState();
    EXPECT_EQ(installerState, nullptr);
}

// Holds Alt down in this thread's key state, as the keyboard would.
void SetAltDown(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_MENU] = down ? 0x80 : 0;
    keys[VK_LMENU] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(QuitTest, AltXInTheLoopQuitsAndPlainXPassesOn)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    // X without Alt, and Alt with another key, are dispatched as usual. The loop reads
    // the key state when it takes the message, so each case runs a loop of its own.
    SetAltDown(false);
    PostMessageA(window, WM_SYSKEYDOWN, 'X', 0);
    PostQuitMessage(7);
    EXPECT_EQ(RunMessageLoop(), 7);
    SetAltDown(true);
    PostMessageA(window, WM_SYSKEYDOWN, 'Y', 0);
    PostQuitMessage(8);
    EXPECT_EQ(RunMessageLoop(), 8);
    EXPECT_EQ(quitting, 0);

    PostMessageA(window, WM_SYSKEYDOWN, 'X', 0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(quitting, 1);
    SetAltDown(false);
    DestroyWindow(window);
}

TEST_F(QuitTest, RunEndsWhenTheFrameCannotBeMade)
{
    // A class of that name already registered by this module makes the registration fail.
    UnregisterClassA("installWindowClass", installerState->instance);
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = installerState->instance;
    taken.lpszClassName = "installWindowClass";
    ASSERT_TRUE(RegisterClassExA(&taken));

    EXPECT_EQ(RunInstallMode(), 0);
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(RunMessageLoop(), 0);
    UnregisterClassA("installWindowClass", installerState->instance);
}

}  // namespace
}  // namespace lvfx
