// The ready page: "Install Now" starts the copy, "Back" returns to the terms.
#include "app/installer_state.h"
#include "app/installer_window.h"
#include "app/text.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "ui/error_box.h"

HWND step6Window;
static PageKind step6Kind = {"step6WindowClass", Step6WindowProc, 0, &step6Window};

HWND CreateStep6Window(HWND frame)
{
    void* record = NewPageRecord(&step6Kind, sizeof(Step6WindowInfo));
    return record ? OpenPage(&step6Kind, frame, record) : nullptr;
}

static void OnCreate(HWND page, LPARAM lParam)
{
    Step6WindowInfo* info = AttachPage<Step6WindowInfo>(&step6Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    // Close is the leftmost of the right-hand group. With a width of 600, Close is at 314, Back at
    // 428 and Install Now at 514. The tab order is Help, Back, Install Now, Close, which is not
    // the left-to-right order.
    info->backButton = CreateRowButton(page, "Back", client.right - 172, client.bottom);
    info->installButton = CreateRowButton(page, "Install Now", client.right - 86, client.bottom);
    info->closeButton = CreateRowButton(page, "Close", client.right - 286, client.bottom);
    const HWND order[] = {info->helpButton, info->backButton, info->installButton, info->closeButton};
    FillTabChain(&info->tabChain, info->tabEntries, order, 4);
    // Focus starts on Install Now, the button that moves the install forward.
    SetFocus(info->installButton);
    ShowWindow(page, SW_SHOWNORMAL);
}

static void OnPaint(HWND page)
{
    PagePainter painter(page, installerState->normalFont);
    char text[1024];
    FormatText(text, sizeof text, "%s is ready to install", installerState->programName);
    painter.Header("Ready to Install", text);
    FormatText(text, sizeof text, "%s is now ready to install.\r\n\r\nClick 'Install Now' to begin installation.",
               installerState->programName);
    painter.Text(text, 0, 144, painter.width, 244, DT_NOPREFIX | DT_CENTER, installerState->boldFont);
}

LRESULT CALLBACK Step6WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // info is null until OnCreate has attached the record, so WM_COMMAND checks it first.
    Step6WindowInfo* info = static_cast<Step6WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DRAWITEM:
        return DrawPageItem(lParam);
    case WM_COMMAND: {
        if (!info || !IsClick(wParam))
            return 0;
        HWND control = reinterpret_cast<HWND>(lParam);
        // HandleCommonButton returns nonzero when the click was Close or Help. Only other buttons
        // fall through to Back and Install Now.
        if (HandleCommonButton(control, info->closeButton, info->helpButton))
            return 0;
        if (control == info->backButton)
            SetInstallerStep(2);  // the terms page: agreeing again counts again
        else if (control == info->installButton)
            SetInstallerStep(7);
        return 0;
    }
    case WM_DESTROY:
        DetachPage(&step6Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
