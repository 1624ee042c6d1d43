// The completion page: the pack is installed, and how to use it.
#include "app/installer_state.h"
#include "app/text.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "resources/resource.h"
#include "ui/error_box.h"
#include "ui/painting.h"

HWND step8Window;
// The bitmap is loaded in OnCreate and released in WM_DESTROY, where it is reset to null so a
// later page starts fresh.
HBITMAP usageBitmap;
static PageKind step8Kind = {"step8WindowClass", Step8WindowProc, 0, &step8Window};

HWND CreateStep8Window(HWND frame)
{
    void* record = NewPageRecord(&step8Kind, sizeof(Step8WindowInfo));
    return record ? OpenPage(&step8Kind, frame, record) : nullptr;
}

static void OnCreate(HWND page, LPARAM lParam)
{
    Step8WindowInfo* info = AttachPage<Step8WindowInfo>(&step8Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    // A missing picture is not reported: the framed area then shows the page's face.
    usageBitmap = LoadBitmapA(installerState->instance, BITMAP_USE);
    // The tab chain holds only Help and Close.
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    info->closeButton = CreateRowButton(page, "Close", client.right - 86, client.bottom);
    const HWND order[] = {info->helpButton, info->closeButton};
    FillTabChain(&info->tabChain, info->tabEntries, order, 2);
    // Focus starts on Close, the only way forward from here.
    SetFocus(info->closeButton);
    ShowWindow(page, SW_SHOWNORMAL);
}

static void OnPaint(HWND page)
{
    PagePainter painter(page, installerState->normalFont);
    const char* product = installerState->programName;
    char text[1024];
    FormatText(text, sizeof text, "%s has been installed", product);
    painter.Header("Installation Complete", text);
    // AppendText adds a full stop to the subtitle, so the large line reads "<product> has been
    // installed."
    AppendText(text, sizeof text, ".");
    painter.Text(text, 0, 86, painter.width, 110, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER,
                 installerState->titleFont);

    // If no memory DC can be made, the picture is skipped but the frame and texts below are still
    // drawn.
    HDC memory = CreateCompatibleDC(painter.dc);
    if (memory) {
        // The DC's previous object is kept and selected back before DeleteDC. This means
        // usageBitmap is not left selected into a deleted DC and can be deleted later in
        // WM_DESTROY.
        HGDIOBJ kept = SelectObject(memory, usageBitmap);
        // Source and destination are the same size: the picture shows 1:1, only its own pixels.
        if (usageBitmap)
            StretchBlt(painter.dc, 80, 130, painter.width, painter.height - 34, memory, 0, 0, painter.width,
                       painter.height - 34, SRCCOPY);
        SelectObject(memory, kept);
        DeleteDC(memory);
    }
    // The sunken frame is drawn one pixel outside the picture's top-left corner, at a fixed size,
    // whether or not the picture loaded.
    DrawSunkenFrame(painter.dc, 79, 129, 264, 255);

    FormatText(text, sizeof text, "Using %s", product);
    // text is reused a third time here, for the "Using" heading beside the picture.
    painter.Text(text, 290, 130, painter.width - 30, 190, DT_NOPREFIX, installerState->boldFont);
    painter.Text("To use these effects in your shows, just\nclick the Effects button on the main toolbar.\n\n"
                 "For more information, click < Help > below.",
                 290, 156, painter.width - 30, painter.height - 46, DT_NOPREFIX | DT_WORDBREAK,
                 installerState->normalFont);
}

LRESULT CALLBACK Step8WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Step8WindowInfo* info = static_cast<Step8WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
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
        HandleCommonButton(reinterpret_cast<HWND>(lParam), info->closeButton, info->helpButton);
        return 0;
    case WM_DESTROY:
        // The bitmap is deleted only when it loaded, and the pointer is cleared so nothing deletes
        // it twice.
        if (usageBitmap) {
            DeleteObject(usageBitmap);
            usageBitmap = nullptr;
        }
        DetachPage(&step8Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
