// The welcome page: the pack's picture with its volume name, and "Next".
#include "app/installer_state.h"
#include "app/installer_window.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "ui/error_box.h"

HWND step1Window;
// The picture is shared by OnCreate, OnPaint and WM_DESTROY: loaded when the page is made, freed
// and nulled when it goes.
HBITMAP setupBitmap;
static PageKind step1Kind = {"step1WindowClass", Step1WindowProc, 0, &step1Window};

HWND CreateStep1Window(HWND frame)
{
    // The record is made before the window, so a failed allocation returns null with no window
    // created.
    void* record = NewPageRecord(&step1Kind, sizeof(Step1WindowInfo));
    if (!record)
        return nullptr;
    RECT client;
    GetClientRect(frame, &client);
    Trace("Step 1: size is %d x %d", static_cast<int>(client.right), static_cast<int>(client.bottom));
    // OnCreate gets the creation's lParam and attaches the record to the window with AttachPage.
    return OpenPage(&step1Kind, frame, record);
}

static void OnCreate(HWND page, LPARAM lParam)
{
    Step1WindowInfo* info = AttachPage<Step1WindowInfo>(&step1Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    // Each button is placed from the client size: Close 200 and Next 86 pixels left of the right
    // edge, all in the bottom row.
    info->closeButton = CreateRowButton(page, "Close", client.right - 200, client.bottom);
    info->nextButton = CreateRowButton(page, "Next", client.right - 86, client.bottom);
    // A missing picture is reported but the page still opens: OnPaint then fills the block with
    // the button face colour and copies nothing.
    setupBitmap = LoadBitmapA(installerState->instance, BITMAP_SETUP);
    if (!setupBitmap)
        ShowError("Could not load image");
    // Tab order is Help, Next, Close, not the order the buttons were made.
    const HWND order[] = {info->helpButton, info->nextButton, info->closeButton};
    FillTabChain(&info->tabChain, info->tabEntries, order, 3);
    // Next takes the focus, so Enter on opening moves on.
    SetFocus(info->nextButton);
    ShowWindow(page, SW_SHOWNORMAL);
}

static void OnPaint(HWND page)
{
    PagePainter painter(page, installerState->titleFont);
    HDC memory = CreateCompatibleDC(painter.dc);
    // Without a memory DC the page draws nothing, not even its texts.
    if (!memory) {
        ShowError("Could not get compatible DC for draw");
        return;
    }
    HGDIOBJ kept = SelectObject(memory, setupBitmap);
    // The block is wider and taller than the picture: the margin takes its corner's colour.
    COLORREF margin = setupBitmap ? GetPixel(memory, 583, 288) : GetSysColor(COLOR_BTNFACE);
    HBRUSH marginBrush = CreateSolidBrush(margin);
    // The picture is copied as 584 by 289 into a block of 600 by 291, so a strip at the right and
    // bottom shows the margin colour; 583, 288 is the last pixel of the copied area.
    RECT block = {0, 0, 600, 291};
    FillRect(painter.dc, &block, marginBrush);
    DeleteObject(marginBrush);
    if (setupBitmap)
        BitBlt(painter.dc, 0, 0, 584, 289, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back in before DeleteDC, so setupBitmap is no longer selected anywhere
    // when WM_DESTROY deletes it.
    SelectObject(memory, kept);
    DeleteDC(memory);

    const UINT flags = DT_NOPREFIX | DT_SINGLELINE | DT_LEFT;
    // The volume name in white at y 210 and the hint in light grey at y 230 both lie over the
    // picture's block.
    SetTextColor(painter.dc, RGB(255, 255, 255));
    painter.Text(installerState->volumeName, 40, 210, painter.width - 20, 240, flags);
    SetTextColor(painter.dc, RGB(230, 230, 230));
    painter.Text("Click 'Next' to begin installation", 40, 230, painter.width - 20, 260, flags,
                 installerState->normalFont);
}

LRESULT CALLBACK Step1WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before WM_CREATE attaches the record and after WM_DESTROY detaches it, hence the check
    // before WM_COMMAND uses it.
    Step1WindowInfo* info = static_cast<Step1WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DRAWITEM:
        return DrawPageItem(lParam);
    case WM_COMMAND:
        if (!info || !IsClick(wParam))
            return 0;
        // Close and Help are handled in common; of the rest only Next acts, moving to step 2.
        if (!HandleCommonButton(reinterpret_cast<HWND>(lParam), info->closeButton, info->helpButton) &&
            reinterpret_cast<HWND>(lParam) == info->nextButton)
            SetInstallerStep(2);
        return 0;
    case WM_DESTROY:
        // Nulled after freeing, so a later page of this kind loads its own and nothing is deleted
        // twice.
        if (setupBitmap) {
            DeleteObject(setupBitmap);
            setupBitmap = nullptr;
        }
        DetachPage(&step1Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
