// Owner-drawn push buttons and the keyboard chain that moves the focus among a page's
// buttons. There is no dialog manager: Tab, Shift+Tab, Enter and Escape are handled here.
#pragma once
#include <windows.h>

// A page's buttons in focus order; lives inside the page's record. A button asks its
// parent for it with WM_GETTABCHAIN. Null entries are skipped.
struct TabChain {
    int count;
    HWND* windows;
};

// Sent by a button to its parent; the parent returns its TabChain* (or 0 for none).
enum { WM_GETTABCHAIN = WM_APP + 0x40 };

// The standard button procedure, taken from the first button made.
extern WNDPROC buttonClassProc;

// A visible owner-drawn button (control id 0) of the parent's module, in normalFont,
// subclassed by ButtonProc.
// Returns null when the platform refuses to make it; such a button is not subclassed.
HWND CreateButton(HWND parent, const char* text, int x, int y, int width, int height);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the focus back to the button of frame's page that last had it, as a dialog
// does when it is activated again (after a message box, say). Returns 0 when there is none.
int RestoreButtonFocus(HWND frame);
// Moves the focus to the next (or previous) enabled entry of the parent's chain.
int MoveTabFocus(HWND control, int backwards);
// Alt and a letter (key, its virtual key): the enabled button of frame's page whose
// caption marks that letter with "&" is clicked. Returns 1 when there was one. Either
// way the access keys are underlined from then on: the keyboard is in use.
int PressAccessKey(HWND frame, WPARAM key);
// 1 when the access keys are underlined: once the keyboard has been used with Alt, or
// always where the user asked Windows to underline them.
int AccessKeysShown();
