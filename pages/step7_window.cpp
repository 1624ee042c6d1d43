// The installing page: the copy's progress.
#include "app/installer_state.h"
#include "app/installer_window.h"
#include "app/text.h"
#include "engine/worker.h"
#include "pages/progress.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "ui/error_box.h"
#include "ui/painting.h"

HWND step7Window;
static PageKind step7Kind = {"step7WindowClass", Step7WindowProc, 0, &step7Window};

HWND CreateStep7Window(HWND frame)
{
    void* record = NewPageRecord(&step7Kind, sizeof(Step7WindowInfo));
    return record ? OpenPage(&step7Kind, frame, record) : nullptr;
}

static void OnCreate(HWND page, LPARAM lParam)
{
    Step7WindowInfo* info = AttachPage<Step7WindowInfo>(&step7Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    // Help and Cancel are the page's only buttons. There is no Back or Close while copying.
    info->cancelButton = CreateRowButton(page, "Cancel", client.right - 86, client.bottom);
    // The copy cannot be stopped from the page.
    EnableWindow(info->cancelButton, FALSE);
    const HWND order[] = {info->helpButton, info->cancelButton};
    // The tab chain has two entries, matching the two-element order array.
    FillTabChain(&info->tabChain, info->tabEntries, order, 2);
    // The flags are reset before the timer runs, so no tick can act on an earlier run.
    // statusText stays: until the copy's first file it shows the count's last one.
    calculateMode.store(0, std::memory_order_release);
    installDone.store(0, std::memory_order_release);
    installFailed.store(0, std::memory_order_release);
    // itemsDone starts at zero so the item line and the bar begin empty.
    itemsDone.store(0, std::memory_order_release);
    // Every 10 ms tick repaints the progress band and checks whether the copy has finished.
    SetTimer(page, 0, 10, nullptr);
    ShowWindow(page, SW_SHOWNORMAL);
    StartInstallerThread();
}

static const char kNote[] =
    "Note: Some effects may be large in size, and may take a few minutes to copy.  When a large file is copying, "
    "you may not see a status update for several minutes.  The installer may appear to be locked.  Please wait "
    "until the installer completes.";

// Fills a cell with the face colour and draws one text in it, left-aligned.
static void DrawCell(PagePainter& painter, const char* text, int top, int bottom, UINT flags)
{
    // The cell is filled from x 80 to the page's width before drawing. Because OnTimer invalidates
    // without erasing, a shorter status would otherwise leave the tail of the previous one
    // visible.
    FillSolidRect(painter.dc, 80, top, painter.width, bottom, GetSysColor(COLOR_BTNFACE));
    painter.Text(text, 80, top, painter.width, bottom, flags);
}

static void DrawProgressBar(HDC dc, int width, float fraction)
{
    // The bar runs from x 80 to width - 80. With a width of 600, barWidth is 440.
    const int barWidth = width - 160;
    const int filled = ProgressFilledWidth(barWidth, fraction, width);
    // The done part is a light-to-dark green gradient over rows 140 to 156.
    FillVerticalGradient(dc, 80, 140, 80 + filled, 156, RGB(202, 255, 202), RGB(28, 154, 28));
    // A one-pixel light green column marks the boundary. When filled is 0 it lands on column 79,
    // which the frame drawn last covers.
    FillSolidRect(dc, 79 + filled, 140, 80 + filled, 156, RGB(202, 255, 202));
    // The rest of the track shades from the face colour to lightFaceColour, so on every repaint it
    // covers what an earlier, shorter fill left.
    FillVerticalGradient(dc, 80 + filled, 140, width - 80, 156, GetSysColor(COLOR_BTNFACE),
                         installerState->lightFaceColour);
    // A one-pixel shadow-coloured frame is drawn around the track, one pixel outside it on each
    // side.
    DrawRectFrame(dc, 79, 139, width - 79, 157, 1, GetSysColor(COLOR_BTNSHADOW));
}

static void OnPaint(HWND page)
{
    PagePainter painter(page, installerState->normalFont);
    char subtitle[1024];
    FormatText(subtitle, sizeof subtitle, "%s is now being installed", installerState->programName);
    painter.Header("Installing", subtitle);
    // Every text from here on paints its own background: the timer does not erase.
    SetBkMode(painter.dc, OPAQUE);
    SetBkColor(painter.dc, GetSysColor(COLOR_BTNFACE));

    char status[1024];
    int items = 0;
    // GetWorkerProgress supplies both the status text and the number of items done.
    GetWorkerProgress(status, sizeof status, &items);
    DrawCell(painter, status, 100, 130, DT_NOPREFIX | DT_LEFT);

    const int total = installerState->fileCount;
    // The same fraction feeds the item line and the bar, so the two always agree.
    const float fraction = ProgressFraction(items, total);
    char line[128];
    FormatItemLine(line, sizeof line, items, total, fraction);
    DrawCell(painter, line, 160, 180, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE);

    DrawProgressBar(painter.dc, painter.width, fraction);
    painter.Text(kNote, 20, 197, painter.width - 20, painter.height - 45, DT_NOPREFIX | DT_WORDBREAK | DT_LEFT);
}

static void OnTimer(HWND page)
{
    RECT client;
    GetClientRect(page, &client);
    // The band covers rows 62 to 220, which hold the status cell, the item line and the bar. The
    // header above it is not repainted on each tick.
    RECT band = {0, 62, client.right, 220};
    // The last argument is FALSE, so no erase happens and the band has no blank flash between
    // ticks.
    InvalidateRect(page, &band, FALSE);
    // Invalidation comes first, so every tick repaints progress even before the copy ends.
    if (!installDone.load(std::memory_order_acquire))
        return;
    if (installFailed.load(std::memory_order_acquire))
        ShowWorkerFailure();
    else
        SetInstallerStep(8);
}

LRESULT CALLBACK Step7WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Step7WindowInfo* info = static_cast<Step7WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DRAWITEM:
        return DrawPageItem(lParam);
    case WM_TIMER:
        OnTimer(window);
        return 0;
    case WM_COMMAND:
        // Help is the only click acted on, since Cancel is disabled.
        if (info && IsClick(wParam) && reinterpret_cast<HWND>(lParam) == info->helpButton)
            OpenHelp(installerState->helpPath);
        return 0;
    case WM_DESTROY:
        DetachPage(&step7Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
