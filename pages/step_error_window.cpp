// The failure page: the install did not happen, and why.
#include "app/installer_state.h"
#include "app/text.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "ui/error_box.h"

HWND stepErrorWindow;
static PageKind stepErrorKind = {"stepErrorWindowClass", StepErrorWindowProc, 0, &stepErrorWindow};

HWND CreateStepErrorWindow(HWND frame, const char* message)
{
    // The record is sized from *info, and a failed allocation returns null before any window is
    // made.
    StepErrorWindowInfo* info = static_cast<StepErrorWindowInfo*>(NewPageRecord(&stepErrorKind, sizeof *info));
    if (!info)
        return nullptr;
    // Kept in the record: the caller's buffer may change afterwards.
    CopyText(info->messageText, sizeof info->messageText, message ? message : "");
    // OpenPage gets the record already holding the message, so OnPaint has it from the first
    // paint.
    return OpenPage(&stepErrorKind, frame, info);
}

static void OnCreate(HWND page, LPARAM lParam)
{
    StepErrorWindowInfo* info = AttachPage<StepErrorWindowInfo>(&stepErrorKind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    // Only Help and Close exist, since there is nowhere further to go.
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    info->closeButton = CreateRowButton(page, "Close", client.right - 86, client.bottom);
    const HWND order[] = {info->helpButton, info->closeButton};
    FillTabChain(&info->tabChain, info->tabEntries, order, 2);
    // Focus starts on Close.
    SetFocus(info->closeButton);
    ShowWindow(page, SW_SHOWNORMAL);
}

static void OnPaint(HWND page, const StepErrorWindowInfo* info)
{
    PagePainter painter(page, installerState->normalFont);
    painter.Header("Problem Encountered", "Intallation could not be completed.");
    char text[1024];
    FormatText(text, sizeof text, "%s was not installed.", installerState->programName);
    SetTextColor(painter.dc, RGB(176, 6, 6));
    painter.Text(text, 0, 140, painter.width, 164, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER,
                 installerState->titleFont);
    SetTextColor(painter.dc, GetSysColor(COLOR_BTNTEXT));
    // info is null only before OnCreate attaches the record, and then the message is skipped.
    if (info)
        painter.Text(info->messageText, 0, 164, painter.width, 224, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER,
                     installerState->normalFont);
}

LRESULT CALLBACK StepErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    StepErrorWindowInfo* info = static_cast<StepErrorWindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        // The proc passes its own info, because this OnPaint is the only one that needs the
        // record.
        OnPaint(window, info);
        return 0;
    case WM_DRAWITEM:
        return DrawPageItem(lParam);
    case WM_COMMAND:
        if (!info || !IsClick(wParam))
            return 0;
        // Close and Help are the only buttons, so nothing else needs handling.
        HandleCommonButton(reinterpret_cast<HWND>(lParam), info->closeButton, info->helpButton);
        return 0;
    case WM_DESTROY:
        DetachPage(&stepErrorKind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
