/*
 * Makes owner-drawn buttons and gives them dialog-style keys without a dialog manager.
 * CreateButton subclasses each button with ButtonProc, which passes whatever it does not handle to
 * the procedure saved in buttonClassProc. On Tab, ButtonProc calls MoveTabFocus, which walks the
 * TabChain the parent returns for WM_GETTABCHAIN. ButtonProc also records the focused button for
 * RestoreButtonFocus. PressAccessKey clicks the button whose caption marks the pressed letter, and
 * its first call makes AccessKeysShown return 1.
 */
#include "ui/buttons.h"

#include <string.h>

#include "ui/fonts.h"
#include "ui/tab_order.h"

// Every successful CreateButton overwrites this. While it is null, ButtonProc falls back to
// DefWindowProcA.
WNDPROC buttonClassProc;
// The button that last had the focus (UI thread only).
static HWND focusedButton;

// Longest chain MoveTabFocus searches; a page has at most four buttons.
static const int MAX_TAB_ENTRIES = 32;

HWND CreateButton(HWND parent, const char* text, int x, int y, int width, int height)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND button = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, width, height,
                                  parent, nullptr, instance, nullptr);
    // Reading the procedure of no window would empty buttonClassProc for every button.
    if (!button)
        return nullptr;
    // This is read before the subclassing below replaces it, so it holds the procedure the button
    // had when it was made.
    buttonClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button, GWLP_WNDPROC));
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetFonts().normalFont), TRUE);
    return button;
}

// The message loop translates only the frame's keys, so a button makes its own characters.
static void TranslateKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TranslateMessage posts a character message to window for a key that makes one. The time and
    // cursor position are filled in as GetMessage would fill them.
    MSG record = {};
    record.hwnd = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    record.time = GetTickCount();
    GetCursorPos(&record.pt);
    TranslateMessage(&record);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!buttonClassProc)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
        focusedButton = window;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            // GetKeyState sets its high bit while Shift is held, so Shift+Tab moves backwards.
            MoveTabFocus(window, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        } else if (wParam == VK_RETURN) {
            // The standard procedure clicks on a Space press and release.
            SendMessageA(window, WM_KEYDOWN, VK_SPACE, lParam);
            SendMessageA(window, WM_KEYUP, VK_SPACE, lParam);
        } else if (wParam == VK_ESCAPE) {
            SendMessageA(GetParent(window), WM_KEYDOWN, VK_ESCAPE, lParam);
        } else {
            CallWindowProcA(buttonClassProc, window, message, wParam, lParam);
            TranslateKey(window, message, wParam, lParam);
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Characters are made only when the standard procedure returns nonzero.
        if (CallWindowProcA(buttonClassProc, window, message, wParam, lParam))
            TranslateKey(window, message, wParam, lParam);
        return 0;
    }
    return CallWindowProcA(buttonClassProc, window, message, wParam, lParam);
}

int RestoreButtonFocus(HWND frame)
{
    // The remembered button may have been destroyed or may belong to another frame. In either case
    // the focus is left where it is.
    if (!focusedButton || !IsWindow(focusedButton) || !IsChild(frame, focusedButton))
        return 0;
    SetFocus(focusedButton);
    return 1;
}

struct AccessKey {
    WPARAM key;
    HWND button;
};

static BOOL CALLBACK FindAccessKey(HWND window, LPARAM context)
{
    AccessKey* search = reinterpret_cast<AccessKey*>(context);
    char text[64], kind[16];
    if (!GetClassNameA(window, kind, sizeof kind) || lstrcmpiA(kind, "Button") != 0 || !IsWindowVisible(window) ||
        !IsWindowEnabled(window) || !GetWindowTextA(window, text, sizeof text))
        return TRUE;
    // A letter's virtual key is its capital.
    const char* mark = strchr(text, '&');
    // Only the first & counts. For example, the caption "&Next" matches key 'N', and "&back" gives
    // 'b', which is raised to 'B'.
    if (mark && static_cast<WPARAM>(mark[1] >= 'a' && mark[1] <= 'z' ? mark[1] - 'a' + 'A' : mark[1]) == search->key) {
        search->button = window;
        // Returning FALSE stops EnumChildWindows at the first match, so when two buttons share a
        // letter, the one enumerated first wins.
        return FALSE;
    }
    return TRUE;
}

// Alt has been pressed in the wizard (UI thread only).
static bool altUsed;

int AccessKeysShown()
{
    BOOL always = FALSE;
    return altUsed || (SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &always, 0) && always);
}

int PressAccessKey(HWND frame, WPARAM key)
{
    if (!altUsed) {
        altUsed = true;
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    AccessKey search = {key, nullptr};
    EnumChildWindows(frame, FindAccessKey, reinterpret_cast<LPARAM>(&search));
    if (!search.button)
        return 0;
    // EnumChildWindows also visits grandchildren, so the command goes to the button's own parent,
    // which need not be frame. Its control id is 0, as CreateButton gives every button.
    SendMessageA(GetParent(search.button), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(search.button));
    return 1;
}

int MoveTabFocus(HWND control, int backwards)
{
    TabChain* chain = reinterpret_cast<TabChain*>(SendMessageA(GetParent(control), WM_GETTABCHAIN, 0, 0));
    if (!chain || !chain->windows || chain->count < 1)
        return 1;
    // Entries past 32 are never looked at, so a button placed there finds no start and keeps the
    // focus.
    int count = chain->count < MAX_TAB_ENTRIES ? chain->count : MAX_TAB_ENTRIES;
    int start = -1;
    unsigned char usable[MAX_TAB_ENTRIES];
    for (int i = 0; i < count; ++i) {
        HWND entry = chain->windows[i];
        if (start < 0 && entry == control)
            start = i;
        usable[i] = entry && IsWindowEnabled(entry) ? 1 : 0;
    }
    // A button outside its parent's chain keeps the focus.
    if (start < 0)
        return 1;
    SetFocus(chain->windows[NextTabIndex(usable, count, start, backwards)]);
    return 1;
}
