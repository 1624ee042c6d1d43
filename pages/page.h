// What every wizard page shares: its class, record and window variable, creation,
// the common paint frame (header band and separator), button faces and destruction.
#pragma once
#include <windows.h>

#include "ui/buttons.h"

// One kind of page: its class, registered once per process, and its window variable.
struct PageKind {
    const char* className;
    WNDPROC procedure;
    int classRegistered;
    HWND* window;
};

// Registers the kind's class if needed and allocates its zero-filled record.
// Returns null (after the error box where the design has one) when either fails.
void* NewPageRecord(PageKind* kind, size_t size);
// Creates the page window over the frame's client area with the record as creation
// parameter. Returns the window that WM_CREATE stored, or null after the error box.
// The record is freed here when no window took it.
HWND OpenPage(PageKind* kind, HWND frame, void* record);

// WM_CREATE: attaches the record and its chain, stores the window in the variable.
void AttachPageRecord(PageKind* kind, HWND page, void* record, TabChain* chain);
template <class Record>
Record* AttachPage(PageKind* kind, HWND page, LPARAM createParams)
{
    Record* record = static_cast<Record*>(reinterpret_cast<CREATESTRUCTA*>(createParams)->lpCreateParams);
    AttachPageRecord(kind, page, record, &record->tabChain);
    return record;
}
// Fills the chain with the given buttons, in Tab order.
void FillTabChain(TabChain* chain, HWND* entries, const HWND* buttons, int count);
// WM_DESTROY: detaches and frees the record, clears the window variable.
void DetachPage(PageKind* kind, HWND page);
// WM_DRAWITEM: paints a button face; the page returns the result.
LRESULT DrawPageItem(LPARAM item);
// WM_COMMAND: 1 for a click notification from a control.
inline int IsClick(WPARAM wParam)
{
    return HIWORD(wParam) == BN_CLICKED;
}

// "Close" quits and "Help" opens the help page, on every page that has them.
// Returns 1 when the control was one of the two.
int HandleCommonButton(HWND control, HWND closeButton, HWND helpButton);
// The failure page with the worker's reason, copied under the worker's lock.
void ShowWorkerFailure();

// The paint frame of a page: BeginPaint with the page's font and transparent text;
// the destructor puts the font back and ends the paint.
class PagePainter {
public:
    PagePainter(HWND page, HFONT font);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Separator and header band; afterwards the text colour is the button text's and
    // the page's font is selected again.
    void Header(const char* title, const char* subtitle);
    // DrawTextA of text in the rectangle, in font when one is given.
    void Text(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font = nullptr);

    HDC dc;
    int width;
    int height;

private:
    HWND page_;
    HFONT font_;
    HGDIOBJ keptFont_;
    PAINTSTRUCT paint_;
};

// The button row: every button is 80 x 23 with its top at H - 30.
enum {
    BUTTON_WIDTH = 80,
    BUTTON_HEIGHT = 23,
};
HWND CreateRowButton(HWND page, const char* text, int x, int height);
