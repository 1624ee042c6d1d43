/*
 * Brings a window to the foreground and sends key presses through SendInput, which go to whichever
 * window has the focus, so callers activate the window they mean first.
 */
#include "test_support.h"

namespace lvfx {

bool ActivateWindow(HWND window)
{
    SetForegroundWindow(window);
    // SetForegroundWindow may fail or take effect late, so the foreground is polled for up to 3 s.
    return WaitUntil([&] { return GetForegroundWindow() == window; }, 3000);
}

static void Send(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// The modifiers go down before the key and come up after it, in reverse order.
void PressKey(WORD key, bool alt, bool shift)
{
    if (alt)
        Send(VK_MENU, false);
    if (shift)
        Send(VK_SHIFT, false);
    Send(key, false);
    Send(key, true);
    if (shift)
        Send(VK_SHIFT, true);
    if (alt)
        Send(VK_MENU, true);
}

}  // namespace lvfx
