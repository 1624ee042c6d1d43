// The completion page: the pack is installed, and how to use it.
#include "base/scoped.h"
#include "base/text.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "ui/fonts.h"
#include "ui/painting.h"

static void OnCreate(PageRecord* record)
{
    Step8WindowInfo* page = static_cast<Step8WindowInfo*>(record);
    // A missing picture is not reported: the framed area then shows the page's face.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page->window, GWLP_HINSTANCE));
    page->usageBitmap = LoadBitmapA(instance, BITMAP_USE);
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    const Step8WindowInfo* page = static_cast<Step8WindowInfo*>(record);
    const char* product = PRODUCT_NAME;
    char text[1024];
    FormatText(text, sizeof text, "%s has been installed", product);
    painter.Header("Installation Complete", text);
    AppendText(text, sizeof text, ".");
    painter.Alert(text, 0, 86, painter.width, 110, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER, GetFonts().titleFont);

    ScopedMemoryDc memory(CreateCompatibleDC(painter.dc));
    // Only the picture's own 184 x 125 pixels, inside the frame: a source that reaches past
    // a bitmap's edges stretches differently from one Windows to another.
    if (memory.Valid() && page->usageBitmap && !GetFonts().highContrast) {
        ScopedSelection picture(memory.Get(), page->usageBitmap);
        BitBlt(painter.dc, 80, 130, 184, 125, memory.Get(), 0, 0, SRCCOPY);
    }
    DrawSunkenFrame(painter.dc, 79, 129, 264, 255);

    FormatText(text, sizeof text, "Using %s", product);
    painter.Text(text, 290, 130, painter.width - 30, 190, DT_NOPREFIX, GetFonts().boldFont);
    painter.Text("To use these effects in your shows, just\nclick the Effects button on the main toolbar.\n\n"
                 "For more information, click < Help > below.",
                 290, 156, painter.width - 30, painter.height - 46, DT_NOPREFIX | DT_WORDBREAK, GetFonts().normalFont);
}

const PageKind completePage = {
    "step8WindowClass",
    sizeof(Step8WindowInfo),
    {{"&Help", 6, ACTION_HELP, 0}, {"&Close", -86, ACTION_CLOSE, BUTTON_FOCUSED}},
    OnCreate, nullptr, OnPaint, nullptr, DeletePageObject<Step8WindowInfo, HBITMAP, &Step8WindowInfo::usageBitmap>,
    nullptr,
    nullptr,  // click
};
