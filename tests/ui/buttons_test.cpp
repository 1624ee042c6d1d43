// Owner-drawn buttons on a page-like parent and the keyboard chain that moves among them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "canvas.h"
#include "state_fixture.h"
#include "test_page.h"
#include "ui/buttons.h"
#include "ui/fonts.h"

namespace lvfx {
namespace {

// Sets or clears the down bit (0x80) of both the generic and the left Shift key in this thread's
// keyboard state, so a key state check made while the posted key is dispatched sees Shift as held.
// TearDown clears it so that a failed test cannot leave Shift held for the next one.
void HoldShift(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

class ButtonChainTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // Fonts are created before the buttons because each button is expected to carry the normal
        // font, as the first test checks through WM_GETFONT.
        CreateFonts();
        page = std::make_unique<TestPage>(600, 336);
        const char* captions[] = {"Help", "Back", "Next", "Close"};
        for (int i = 0; i < 4; ++i) {
            // Buttons stand 90 pixels apart on row 306 (x = 6, 96, 186, 276), each 80 by 23 and
            // inside the 600 by 336 page.
            buttons[i] = CreateButton(page->Window(), captions[i], 6 + 90 * i, 306, 80, 23);
            // An ASSERT in SetUp ends the test, so no test body runs with a null button.
            ASSERT_NE(buttons[i], nullptr);
        }
    }
    void TearDown() override
    {
        HoldShift(false);
        page.reset();
        StateTest::TearDown();
    }
    void Attach(std::vector<HWND> chainEntries)
    {
        // The list is copied into the fixture, so chain.windows points at storage that lives as
        // long as the test. The page hands this chain out on WM_GETTABCHAIN. Null entries are kept
        // as given.
        entries = chainEntries;
        chain.count = static_cast<int>(entries.size());
        chain.windows = entries.data();
        page->tabChain = &chain;
    }
    // Posts the key to the focused button, as the message loop delivers it, and dispatches
    // until the button has handled it. Returns the focus afterwards.
    HWND Press(WPARAM key, bool shift = false)
    {
        HoldShift(shift);
        HWND target = GetFocus();
        // An lParam of 1 is a repeat count of one.
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PumpUntil([&] {
            MSG message;
            // PM_NOREMOVE only looks, so the key is still there for the loop to dispatch. Once it
            // is gone from the target's queue it has been handled; the wait gives up after 2000
            // ms.
            return !PeekMessageA(&message, target, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
        }, 2000);
        HoldShift(false);
        return GetFocus();
    }
    std::unique_ptr<TestPage> page;
    // The index follows the captions: 0 Help, 1 Back, 2 Next, 3 Close.
    HWND buttons[4] = {};
    std::vector<HWND> entries;
    TabChain chain = {};
};

TEST_F(ButtonChainTest, ButtonsAreVisibleOwnerDrawnSubclassedAndIdZero)
{
    HWND button = buttons[3];
    LONG style = GetWindowLongA(button, GWL_STYLE);
    // Only the child, visible and button-type bits are compared, so other style bits may vary.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | BS_TYPEMASK), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    // An id of 0 makes the low word of the BN_CLICKED wParam 0, as EnterClicksLikeTheMouse
    // expects.
    EXPECT_EQ(GetDlgCtrlID(button), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0)), GetFonts().normalFont);
    EXPECT_EQ(GetWindowLongPtrA(button, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ButtonProc));
    EXPECT_NE(buttonClassProc, nullptr);
    RECT bounds;
    GetWindowRect(button, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 80);
    EXPECT_EQ(bounds.bottom - bounds.top, 23);
}

TEST_F(ButtonChainTest, TabAndShiftTabCycleSkippingDisabledAndNullEntries)
{
    EnableWindow(buttons[1], FALSE);
    // The chain is Help, null, disabled Back, Next, Close. Tab from Help passes the null and the
    // disabled entry to reach Next, then Close, then wraps to Help. Shift+Tab retraces the same
    // stops backwards.
    Attach({buttons[0], nullptr, buttons[1], buttons[2], buttons[3]});
    SetFocus(buttons[0]);
    EXPECT_EQ(Press(VK_TAB), buttons[2]);
    EXPECT_EQ(Press(VK_TAB), buttons[3]);
    EXPECT_EQ(Press(VK_TAB), buttons[0]);
    EXPECT_EQ(Press(VK_TAB, true), buttons[3]);
    EXPECT_EQ(Press(VK_TAB, true), buttons[2]);
    EXPECT_EQ(Press(VK_TAB, true), buttons[0]);
    EXPECT_TRUE(page->commands.empty());
}

TEST_F(ButtonChainTest, OneEnabledEntryKeepsTheFocus)
{
    EnableWindow(buttons[1], FALSE);
    // Back is disabled and the last entry is null, so Help is the only stop in either direction.
    Attach({buttons[0], buttons[1], nullptr});
    SetFocus(buttons[0]);
    EXPECT_EQ(Press(VK_TAB), buttons[0]);
    EXPECT_EQ(Press(VK_TAB, true), buttons[0]);
}

TEST_F(ButtonChainTest, WithoutAChainOrOutsideItTabChangesNothing)
{
    // Before any Attach the fixture has given the page no chain.
    SetFocus(buttons[1]);
    EXPECT_EQ(Press(VK_TAB), buttons[1]);
    // Back is not in this chain, so Tab and Shift+Tab leave the focus on it.
    Attach({buttons[0], buttons[2]});
    EXPECT_EQ(Press(VK_TAB), buttons[1]);
    EXPECT_EQ(Press(VK_TAB, true), buttons[1]);
    EXPECT_TRUE(page->commands.empty());
    // Tab is neither consumed as a click nor passed on to the page.
    EXPECT_TRUE(page->keys.empty());
}

TEST_F(ButtonChainTest, EnterClicksLikeTheMouse)
{
    // The wParam's low word is the button's id 0 and its high word is BN_CLICKED; lParam is the
    // button itself.
    const std::pair<WPARAM, LPARAM> click(MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(buttons[2]));
    SendMessageA(buttons[2], BM_CLICK, 0, 0);
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0], click);

    page->commands.clear();
    SetFocus(buttons[2]);
    Press(VK_RETURN);
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0], click);
    // Enter must also leave the button undrawn as pushed.
    EXPECT_EQ(SendMessageA(buttons[2], BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonChainTest, EscapeReachesThePageAndLeavesTheButton)
{
    Attach({buttons[0], buttons[1]});
    SetFocus(buttons[1]);
    // The state is read first, so the test can show that Escape changes nothing on the button.
    LRESULT state = SendMessageA(buttons[1], BM_GETSTATE, 0, 0);
    EXPECT_EQ(Press(VK_ESCAPE), buttons[1]);
    EXPECT_EQ(page->keys, std::vector<WPARAM>{VK_ESCAPE});
    EXPECT_TRUE(page->commands.empty());
    EXPECT_EQ(SendMessageA(buttons[1], BM_GETSTATE, 0, 0), state);
}

TEST_F(ButtonChainTest, OtherKeysBecomeCharactersAtTheButton)
{
    // The message loop translates only the frame's keys; the button makes its own WM_CHAR.
    SendMessageA(buttons[0], WM_KEYDOWN, 'A', 0x001E0001);
    // SendMessage runs the handler at once, so the WM_CHAR must already be queued for the button.
    // With Shift not held, 'A' becomes 'a'.
    MSG character;
    ASSERT_TRUE(PeekMessageA(&character, buttons[0], WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(character.wParam, static_cast<WPARAM>('a'));
    EXPECT_TRUE(page->commands.empty());
}

TEST_F(ButtonChainTest, RefusedButtonIsNotSubclassedAndTheChainSkipsIt)
{
    // The class procedure is kept to show that a refused creation leaves it untouched.
    WNDPROC classProc = buttonClassProc;
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    // A destroyed window serves as the parent, so creation fails and CreateButton returns null.
    HWND refused = CreateButton(gone, "Next", 0, 0, 80, 23);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(buttonClassProc, classProc);

    // The null from the refused creation sits in the chain like any null entry, so Tab from Help
    // lands on Close and Enter clicks Close.
    Attach({buttons[0], refused, buttons[3]});
    SetFocus(buttons[0]);
    EXPECT_EQ(Press(VK_TAB), buttons[3]);
    Press(VK_RETURN);
    ASSERT_EQ(page->commands.size(), 1u);
    EXPECT_EQ(page->commands[0].second, reinterpret_cast<LPARAM>(buttons[3]));
}

}  // namespace
}  // namespace lvfx
