// The installing page: the copy's progress.
#include "base/text.h"
#include "pages/pages.h"
#include "pages/progress.h"
#include "ui/dpi.h"
#include "ui/fonts.h"
#include "ui/painting.h"

static const char NOTE_TEXT[] =
    "Note: Some effects may be large in size, and may take a few minutes to copy.  When a large file is copying, "
    "you may not see a status update for several minutes.  The installer may appear to be locked.  Please wait "
    "until the installer completes.";

static void OnCreate(PageRecord* page)
{
    SetTimer(page->window, 0, 10, nullptr);
}

static void OnShown(PageRecord* record)
{
    Step7WindowInfo* page = static_cast<Step7WindowInfo*>(record);
    StartInstallerThread(COPY_RUN, *page->context->run);
    GetRunProgress(&page->progress);
}

// Fills a cell with the face colour and draws one text in it, left-aligned.
static void DrawCell(PagePainter& painter, const char* text, int top, int bottom, UINT flags)
{
    FillSolidRect(painter.dc, 80, top, painter.width, bottom, GetSysColor(COLOR_BTNFACE));
    painter.Text(text, 80, top, painter.width, bottom, flags);
}

static void DrawProgressBar(HDC dc, int width, float fraction)
{
    const int barWidth = width - 160;
    const int filled = ProgressFilledWidth(barWidth, fraction, width);
    FillVerticalGradient(dc, 80, 140, 80 + filled, 156, RGB(202, 255, 202), RGB(28, 154, 28));
    FillSolidRect(dc, 79 + filled, 140, 80 + filled, 156, RGB(202, 255, 202));
    FillVerticalGradient(dc, 80 + filled, 140, width - 80, 156, GetSysColor(COLOR_BTNFACE),
                         GetFonts().lightFaceColour);
    DrawRectFrame(dc, 79, 139, width - 79, 157, 1, GetSysColor(COLOR_BTNSHADOW));
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    const Step7WindowInfo* page = static_cast<Step7WindowInfo*>(record);
    char subtitle[1024];
    FormatText(subtitle, sizeof subtitle, "%s is now being installed", PRODUCT_NAME);
    painter.Header("Installing", subtitle);
    // Every text from here on paints its own background: the timer does not erase.
    SetBkMode(painter.dc, OPAQUE);
    SetBkColor(painter.dc, GetSysColor(COLOR_BTNFACE));

    const RunProgress& progress = page->progress;
    DrawCell(painter, progress.statusText, 100, 130, DT_NOPREFIX | DT_LEFT);
    const float fraction = ProgressFraction(progress.itemsDone, progress.fileCount);
    char line[128];
    FormatItemLine(line, sizeof line, progress.itemsDone, progress.fileCount, fraction);
    DrawCell(painter, line, 160, 180, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE);

    DrawProgressBar(painter.dc, painter.width, fraction);
    painter.Text(NOTE_TEXT, 20, 197, painter.width - 20, painter.height - 45, DT_NOPREFIX | DT_WORDBREAK | DT_LEFT);
}

static void OnTimer(PageRecord* record)
{
    Step7WindowInfo* page = static_cast<Step7WindowInfo*>(record);
    GetRunProgress(&page->progress);
    RECT client;
    GetClientRect(page->window, &client);
    RECT band = {0, Scaled(62, page->dpi), client.right, Scaled(220, page->dpi)};
    InvalidateRect(page->window, &band, FALSE);
    RunResult copy;
    if (!GetRunResult(&copy))
        return;
    if (copy.outcome == RUN_DONE)
        EndPage(page, PAGE_NEXT);
    else
        EndPage(page, PAGE_FAILED, &copy.failure);
}

// The copy cannot be stopped from the page: Cancel stays disabled.
const PageKind installingPage = {
    "step7WindowClass",
    sizeof(Step7WindowInfo),
    {{"Help", 6, ACTION_HELP, 0}, {"Cancel", -86, ACTION_NONE, BUTTON_DISABLED}},
    OnCreate, OnShown, OnPaint, OnTimer, nullptr, nullptr,
};
