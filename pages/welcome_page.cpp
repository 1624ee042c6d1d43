// The welcome page: the pack's picture with its volume name, and "Next".
#include "base/scoped.h"
#include "base/trace.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/painting.h"

static void OnCreate(PageRecord* record)
{
    Step1WindowInfo* page = static_cast<Step1WindowInfo*>(record);
    RECT client;
    GetClientRect(page->window, &client);
    // The client size is traced because the fixed coordinates below assume a particular page size.
    Trace("Step 1: size is %d x %d", static_cast<int>(client.right), static_cast<int>(client.bottom));
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page->window, GWLP_HINSTANCE));
    // The instance comes from the page's own window, not from a global.
    page->setupBitmap = LoadBitmapA(instance, BITMAP_SETUP);
    // A missing picture is reported but the page still opens, and OnPaint then falls back to plain
    // colours.
    if (!page->setupBitmap)
        ShowError("Could not load image");
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    Step1WindowInfo* page = static_cast<Step1WindowInfo*>(record);
    // High contrast: the page's own colours, without the picture.
    const bool picture = page->setupBitmap && !GetFonts().highContrast;
    COLORREF margin = GetSysColor(COLOR_BTNFACE);
    if (picture) {
        ScopedMemoryDc memory(CreateCompatibleDC(painter.dc));
        // When no DC is available the error is shown and painting stops, before the volume name
        // and prompt are drawn.
        if (!memory.Valid()) {
            ShowError("Could not get compatible DC for draw");
            return;
        }
        // The block is wider and taller than the picture: the margin takes its corner's colour.
        ScopedSelection selected(memory.Get(), page->setupBitmap);
        margin = GetPixel(memory.Get(), 583, 288);
    }
    // The 600 by 291 block is filled in the margin colour first, so the picture drawn on top
    // leaves the corner's colour around it.
    FillSolidRect(painter.dc, 0, 0, 600, 291, margin);
    if (picture)
        DrawPicture(painter.dc, page->setupBitmap, 0, 0, 584, 289, &page->scaledSetup, painter.width);

    const UINT flags = DT_NOPREFIX | DT_SINGLELINE | DT_LEFT;
    // White text is used over the picture, and the system button-text colour without it.
    SetTextColor(painter.dc, picture ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT));
    painter.Text(page->context->record->volumeName, 40, 210, painter.width - 20, 240, flags, GetFonts().titleFont);
    SetTextColor(painter.dc, picture ? RGB(230, 230, 230) : GetSysColor(COLOR_BTNTEXT));
    painter.Text("Click 'Next' to begin installation", 40, 230, painter.width - 20, 260, flags,
                 GetFonts().normalFont);
}

static void OnDestroy(PageRecord* record)
{
    // The loaded picture goes through DeletePageObject, and the scaled copy is deleted separately
    // when one was made.
    DeletePageObject<Step1WindowInfo, HBITMAP, &Step1WindowInfo::setupBitmap>(record);
    if (HBITMAP scaled = static_cast<Step1WindowInfo*>(record)->scaledSetup.bitmap)
        DeleteObject(scaled);
}

// The Next button carries BUTTON_FOCUSED. Its -86 and Close's -200 match the right-edge offsets
// the other pages pass to CreateRowButton.
const PageKind welcomePage = {
    "step1WindowClass",
    sizeof(Step1WindowInfo),
    {{"&Help", 6, ACTION_HELP, 0}, {"&Next", -86, ACTION_NEXT, BUTTON_FOCUSED}, {"&Close", -200, ACTION_CLOSE, 0}},
    OnCreate, nullptr, OnPaint, nullptr, OnDestroy,
    nullptr,
    nullptr,  // click
};
