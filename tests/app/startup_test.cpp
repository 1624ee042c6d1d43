// Start-up steps: the quit routine, the message loop's Alt+X, and the end of a run
// whose frame window cannot be made.
#include <string>

#include "app/installer_window.h"
#include "app/startup.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {
namespace {

using QuitTest = StateTest;

TEST_F(QuitTest, QuitKeepsTheStateUntilTheLoopHasEnded)
{
    InstallerState* state = installerState;
    EXPECT_EQ(QuitInstaller(), 1);
    EXPECT_EQ(quitting, 1);
    // Still reachable by handlers and the worker; released by the program entry after the loop.
    EXPECT_EQ(installerState, state);
    // With the state's exit code: cancelled, until the run's work is done.
    EXPECT_EQ(RunMessageLoop(), 1602);
    state->exitCode = 0;
    QuitInstaller();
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
    EXPECT_EQ(RunMessageLoop(), 1602);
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
    EXPECT_EQ(RunMessageLoop(), 1602);
    UnregisterClassA("installWindowClass", installerState->instance);
}

}  // namespace
}  // namespace lvfx
