#include "pages/page.h"

#include <stdlib.h>

#include "app/installer_state.h"
#include "app/installer_window.h"
#include "engine/worker.h"
#include "resources/resource.h"
#include "ui/error_box.h"
#include "ui/painting.h"

// The record that the last WM_CREATE took over; a record no page took is freed by OpenPage.
static void* attachedRecord;

static int RegisterPageClass(PageKind* kind)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = kind->procedure;
    windowClass.hInstance = installerState->instance;
    windowClass.hIcon = LoadIconA(installerState->instance, MAIN_ICON);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = kind->className;
    if (!RegisterClassExA(&windowClass)) {
        DeleteObject(windowClass.hbrBackground);
        return 0;
    }
    kind->classRegistered = 1;
    return 1;
}

void* NewPageRecord(PageKind* kind, size_t size)
{
    if (!kind->classRegistered && !RegisterPageClass(kind))
        return nullptr;
    void* record = calloc(1, size);
    if (!record)
        ShowError("Failed to allocate memory for main window information structure");
    return record;
}

HWND OpenPage(PageKind* kind, HWND frame, void* record)
{
    RECT client;
    GetClientRect(frame, &client);
    // Cleared first: a failed creation must not hand back the page destroyed before.
    *kind->window = nullptr;
    attachedRecord = nullptr;
    CreateWindowExA(0, kind->className, "Vantorix ZorarUveror Installer", WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                    client.right - client.left, client.bottom - client.top, frame, nullptr,
                    installerState->instance, record);
    HWND page = *kind->window;
    if (!page) {
        ShowError("Could not create new about window window");
        // Once attached, the record belongs to the window, whose WM_DESTROY frees it.
        if (attachedRecord != record)
            free(record);
        return nullptr;
    }
    return page;
}

void AttachPageRecord(PageKind* kind, HWND page, void* record, TabChain* chain)
{
    SetPropA(page, MAKEINTATOM(windowAtom), record);
    SetPropA(page, MAKEINTATOM(tabChainAtom), chain);
    *kind->window = page;
    attachedRecord = record;
}

void FillTabChain(TabChain* chain, HWND* entries, const HWND* buttons, int count)
{
    for (int i = 0; i < count; ++i)
        entries[i] = buttons[i];
    chain->windows = entries;
    chain->count = count;
}

void DetachPage(PageKind* kind, HWND page)
{
    void* record = GetPropA(page, MAKEINTATOM(windowAtom));
    RemovePropA(page, MAKEINTATOM(windowAtom));
    RemovePropA(page, MAKEINTATOM(tabChainAtom));
    if (*kind->window == page)
        *kind->window = nullptr;
    if (record)
        free(record);
    else
        ShowError("Could not get window info.");
}

LRESULT DrawPageItem(LPARAM item)
{
    const DRAWITEMSTRUCT* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(item);
    if (draw->CtlType != ODT_BUTTON)
        return 0;
    DrawButtonFace(draw->hDC, draw->hwndItem, draw->itemState);
    return TRUE;
}

void ShowWorkerFailure()
{
    char reason[1024];
    GetFailureText(reason, sizeof reason);
    SetInstallerErrorStep(reason);
}

int HandleCommonButton(HWND control, HWND closeButton, HWND helpButton)
{
    if (control && control == closeButton) {
        QuitInstaller();
        return 1;
    }
    if (control && control == helpButton) {
        OpenHelp(installerState->helpPath);
        return 1;
    }
    return 0;
}

HWND CreateRowButton(HWND page, const char* text, int x, int height)
{
    return CreateButton(page, text, x, height - 30, BUTTON_WIDTH, BUTTON_HEIGHT);
}

PagePainter::PagePainter(HWND page, HFONT font) : page_(page), font_(font)
{
    dc = BeginPaint(page, &paint_);
    keptFont_ = SelectObject(dc, font);
    RECT client;
    GetClientRect(page, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
    SetBkMode(dc, TRANSPARENT);
}

PagePainter::~PagePainter()
{
    SelectObject(dc, keptFont_);
    if (!EndPaint(page_, &paint_))
        ShowError("Could not end paint");
}

void PagePainter::Header(const char* title, const char* subtitle)
{
    DrawPageSeparator(dc, page_);
    DrawPageHeader(page_, dc, title, subtitle);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SelectObject(dc, font_);
}

void PagePainter::Text(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font)
{
    if (font)
        SelectObject(dc, font);
    RECT box = {left, top, right, bottom};
    DrawTextA(dc, text, -1, &box, flags);
}
