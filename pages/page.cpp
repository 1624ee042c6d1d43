#include "pages/page.h"

#include <stdlib.h>

#include "base/safe_file.h"
#include "base/trace.h"
#include "ui/dpi.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/help_launch.h"
#include "ui/painting.h"
#include "ui/window_class.h"

// Puts the row of buttons along the page's bottom edge, at the page's DPI.
static void PlaceButtons(const PageRecord* page)
{
    // Positions use the page's DPI: stored here at creation, changed by RescalePage.
    const int dpi = page->dpi;
    RECT client;
    GetClientRect(page->window, &client);
    for (int i = 0; i < page->tabChain.count; ++i) {
        const int x = page->kind->buttons[i].x;
        // A negative x counts from the right edge: with x = -86, the left edge is client.right
        // minus the scaled 86. A row sits the scaled 30 units above the bottom.
        SetWindowPos(page->buttons[i], nullptr, Scaled(x, dpi) + (x >= 0 ? 0 : client.right),
                     client.bottom - Scaled(30, dpi), Scaled(BUTTON_WIDTH, dpi), Scaled(BUTTON_HEIGHT, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Names the page's texts before anything is painted (drawing nothing): a screen reader
// reads them with the focus that the page gives its button.
static void NameTexts(PageRecord* page)
{
    HDC dc = GetDC(page->window);
    if (!dc)
        return;
    // An empty clip region: the paint runs only to name the texts, and nothing reaches the screen.
    IntersectClipRect(dc, 0, 0, 0, 0);
    {
        PagePainter painter(page, dc);
        page->kind->paint(page, painter);
    }
    ReleaseDC(page->window, dc);
}

// The page's row of buttons, its Tab chain and its own controls; then it shows itself.
static void OnCreate(PageRecord* page)
{
    const PageKind* kind = page->kind;
    page->dpi = WindowDpi(page->window);
    HWND focus = nullptr;
    int count = 0;
    const int passive = page->context->passive;
    // The table ends at the first row without text.
    for (const PageButton& row : kind->buttons) {
        if (!row.text)
            break;
        HWND button = CreateButton(page->window, row.text, 0, 0, 0, 0);
        // In a passive run, every button except the cancelling ones is disabled. Otherwise only
        // BUTTON_DISABLED rows are: the installing page's Cancel is enabled only when passive.
        if (passive ? !(row.flags & BUTTON_CANCELS) : (row.flags & BUTTON_DISABLED))
            EnableWindow(button, FALSE);
        if (row.flags & BUTTON_FOCUSED)
            focus = button;
        page->buttons[count++] = button;
    }
    page->tabChain.windows = page->buttons;
    page->tabChain.count = count;
    // The kind's create hook runs after the buttons exist. The naming paint runs after it, so it
    // sees what create set up.
    PlaceButtons(page);
    if (kind->create)
        kind->create(page);
    NameTexts(page);
    if (focus)
        SetFocus(focus);
    ShowWindow(page->window, SW_SHOWNORMAL);
    // The shown hook runs once the page is visible; the installing page starts its work thread
    // there.
    if (kind->shown)
        kind->shown(page);
}

// The pack's help page, unless a link stands in for it: the shell would open whatever it
// points to, with the program's rights.
static void OpenPageHelp(const PageRecord* page)
{
    const PageContext* context = page->context;
    // The help file opens only when no link lies on its path below the source folder.
    if (LinkFreeBelow(context->record->sourceFolder, context->helpPath))
        OpenHelp(GetParent(page->window), context->helpPath);
    else
        Trace("Help not opened, a link is on its way: %s", context->helpPath);
}

static void OnClick(PageRecord* page, HWND control)
{
    for (int i = 0; i < page->tabChain.count; ++i) {
        // A null control matches no button.
        if (!control || page->buttons[i] != control)
            continue;
        const PageButton& row = page->kind->buttons[i];
        // In a passive run, a cancelling button closes whatever its own action is.
        switch (page->context->passive && (row.flags & BUTTON_CANCELS) ? ACTION_CLOSE : row.action) {
        case ACTION_NEXT: EndPage(page, PAGE_NEXT); return;
        case ACTION_BACK: EndPage(page, PAGE_BACK); return;
        case ACTION_CLOSE: EndPage(page, PAGE_CLOSE); return;
        case ACTION_HELP: OpenPageHelp(page); return;
        case ACTION_OWN:
            // The kind's click handler receives the row index, so it tells its buttons apart by
            // their place in the table.
            if (page->kind->click)
                page->kind->click(page, i);
            return;
        case ACTION_NONE: return;
        }
    }
}

static LRESULT DrawItem(LPARAM item)
{
    const DRAWITEMSTRUCT* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(item);
    // Only buttons are drawn by the page; anything else gets 0.
    if (draw->CtlType != ODT_BUTTON)
        return 0;
    DrawButtonFace(draw->hDC, draw->hwndItem, draw->itemState);
    return TRUE;
}

// Every page's procedure. The handlers that end the page (a click, a tick) return at
// once: the frame has destroyed the page and its record by then.
static LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PageRecord* page = static_cast<PageRecord*>(WindowRecord(window, message, lParam));
    // Messages that arrive before the record is known go to the default procedure.
    if (!page)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        page->window = window;
        OnCreate(page);
        // Until this is set, a failed creation leaves the record to OpenPage to free.
        page->created = 1;
        return 0;
    case WM_PAINT: {
        PagePainter painter(page);
        page->kind->paint(page, painter);
        return 0;
    }
    case WM_PAINTREADABLE: {
        // The stand-in's pixels are the page's own.
        POINT origin = {0, 0};
        MapWindowPoints(reinterpret_cast<HWND>(lParam), window, &origin, 1);
        // Naming is off, so this paint leaves page->readables unchanged.
        PagePainter painter(page, reinterpret_cast<HDC>(wParam), origin, false);
        page->kind->paint(page, painter);
        return 0;
    }
    case WM_GETOBJECT:
        if (LRESULT answer = AnswerAccessibleObject(window, wParam, lParam, READ_AS_PAGE))
            return answer;
        break;
    case WM_DRAWITEM:
        return DrawItem(lParam);
    case WM_GETTABCHAIN:
        // The frame asks for the chain to move the focus with Tab.
        return reinterpret_cast<LRESULT>(&page->tabChain);
    case WM_TIMER:
        if (page->kind->timer)
            page->kind->timer(page);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            OnClick(page, reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_DESTROY:
        if (page->kind->destroy)
            page->kind->destroy(page);
        return 0;
    case WM_NCDESTROY:
        ForgetWindowRecord(window);
        // A page whose creation failed half-way is freed by OpenPage.
        if (page->created)
            free(page);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenPage(const PageKind* kind, HWND frame, const PageContext* context, const char* argument)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    if (!RegisterWindowClass(instance, kind->className, PageWindowProc))
        return nullptr;
    // calloc zeroes the whole record: created is 0 and every readable is null.
    PageRecord* page = static_cast<PageRecord*>(calloc(1, kind->recordSize));
    if (!page) {
        ShowError("Failed to allocate memory for main window information structure");
        return nullptr;
    }
    page->kind = kind;
    page->context = context;
    page->argument = argument;
    RECT client;
    GetClientRect(frame, &client);
    HWND window = CreateWindowExA(0, kind->className, "Vantorix ZorarUveror Installer", WS_CHILD | WS_CLIPCHILDREN,
                                  0, 0, client.right - client.left, client.bottom - client.top, frame, nullptr,
                                  instance, page);
    if (!window) {
        ShowError("Could not create new about window window");
        free(page);
        return nullptr;
    }
    // The argument is valid only during creation, so a page that needs it copies it in its create
    // hook.
    page->argument = nullptr;
    return window;
}

PageRecord* GetPageRecord(HWND page)
{
    // Only a window running PageWindowProc holds a PageRecord; any other window gives null.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(page, GWLP_WNDPROC)) != PageWindowProc)
        return nullptr;
    return static_cast<PageRecord*>(GetWindowRecord(page));
}

void EndPage(PageRecord* page, PageOutcome outcome, const Failure* failure)
{
    // SendMessage returns only after the frame has handled the outcome, which may include
    // destroying this page, so callers must not touch the record afterwards.
    SendMessageA(GetParent(page->window), WM_PAGE_DONE, outcome, reinterpret_cast<LPARAM>(failure));
}

void RescalePage(HWND window, int dpi)
{
    PageRecord* page = GetPageRecord(window);
    if (!page)
        return;
    RECT client;
    GetClientRect(GetParent(window), &client);
    SetWindowPos(window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    page->dpi = dpi;
    PlaceButtons(page);
    if (page->kind->rescale)
        page->kind->rescale(page);
    // Erased and repainted whole, since every position was scaled anew.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

PagePainter::PagePainter(PageRecord* page, HDC lent, POINT origin, bool names)
    : page_(page), lent_(lent), names_(names)
{
    // A lent DC is used as it is; otherwise BeginPaint here and EndPaint in the destructor.
    dc = lent ? lent : BeginPaint(page->window, &paint_);
    ScaleDrawing(dc, page->dpi);
    SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    keptFont_ = SelectObject(dc, GetFonts().normalFont);
    RECT client;
    // Width and height are taken after scaling, in the units the pages draw with.
    GetLogicalClientRect(page->window, dc, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
}

PagePainter::~PagePainter()
{
    // The texts it drew no longer are; nor are their stand-ins.
    for (int i = names_ ? named_ : MAX_PAGE_READABLES; i < MAX_PAGE_READABLES; ++i) {
        if (page_->readables[i])
            DestroyWindow(page_->readables[i]);
        page_->readables[i] = nullptr;
    }
    SelectObject(dc, keptFont_);
    if (!lent_ && !EndPaint(page_->window, &paint_))
        ShowError("Could not end paint");
}

void PagePainter::Name(const char* text, int left, int top, int right, int bottom, ReadableRole role, int percent,
                       int announce)
{
    // At most MAX_PAGE_READABLES texts are named per paint; later ones are drawn but not named.
    if (!names_ || named_ == MAX_PAGE_READABLES)
        return;
    HWND& readable = page_->readables[named_++];
    const int dpi = page_->dpi;
    RECT place = {Scaled(left, dpi), Scaled(top, dpi), Scaled(right, dpi), Scaled(bottom, dpi)};
    if (readable && RoleOf(readable) != role) {
        DestroyWindow(readable);
        readable = nullptr;
    }
    if (!readable) {
        readable = MakeReadable(page_->window, role, place);
    } else {
        RECT now;
        GetWindowRect(readable, &now);
        MapWindowPoints(nullptr, page_->window, reinterpret_cast<POINT*>(&now), 2);
        // Moved only when its place changed.
        if (!EqualRect(&now, &place))
            SetWindowPos(readable, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (readable)
        ReadAs(readable, text ? text : "", percent, announce);
}

void PagePainter::Header(const char* title, const char* subtitle)
{
    Name(title, 20, 14, width - 20, 32, READ_AS_TEXT);
    Name(subtitle, 20, 32, width - 20, 50, READ_AS_TEXT);
    DrawPageSeparator(dc, page_->window);
    DrawPageHeader(page_->window, dc, title, subtitle);
    // Colour and font are reset after the header, so later texts start from the defaults.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SelectObject(dc, GetFonts().normalFont);
}

void PagePainter::Text(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font)
{
    Name(text, left, top, right, bottom, READ_AS_TEXT);
    Draw(text, left, top, right, bottom, flags, font);
}

void PagePainter::Alert(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font)
{
    Name(text, left, top, right, bottom, READ_AS_TEXT, 0, 1);
    Draw(text, left, top, right, bottom, flags, font);
}

void PagePainter::Draw(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font)
{
    if (font)
        SelectObject(dc, font);
    RECT box = {left, top, right, bottom};
    DrawTextA(dc, text, -1, &box, flags);
}

void PagePainter::Progress(const char* words, int percent, int left, int top, int right, int bottom)
{
    // Only names the bar; the caller draws it.
    Name(words, left, top, right, bottom, READ_AS_PROGRESS, percent);
}
