// The installing page: the copy's progress; and the uninstall's, in the same frame, for
// a run of progress only.
#include "base/text.h"
#include "pages/pages.h"
#include "pages/progress.h"
#include "ui/dpi.h"
#include "ui/fonts.h"
#include "ui/painting.h"
#include "uninstall/uninstall_run.h"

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
    if (GetFonts().highContrast) {
        FillSolidRect(dc, 80, 140, 80 + filled, 156, GetSysColor(COLOR_HIGHLIGHT));
        FillSolidRect(dc, 80 + filled, 140, width - 80, 156, GetSysColor(COLOR_WINDOW));
        DrawRectFrame(dc, 79, 139, width - 79, 157, 1, GetSysColor(COLOR_WINDOWTEXT));
        return;
    }
    FillVerticalGradient(dc, 80, 140, 80 + filled, 156, RGB(202, 255, 202), RGB(28, 154, 28));
    FillSolidRect(dc, 79 + filled, 140, 80 + filled, 156, RGB(202, 255, 202));
    FillVerticalGradient(dc, 80 + filled, 140, width - 80, 156, GetSysColor(COLOR_BTNFACE),
                         GetFonts().lightFaceColour);
    DrawRectFrame(dc, 79, 139, width - 79, 157, 1, GetSysColor(COLOR_BTNSHADOW));
}

// The header, the status and count with the bar, and the note when there is one.
static void PaintProgress(const Step7WindowInfo* page, PagePainter& painter, const char* title, const char* doing,
                          const char* note)
{
    char subtitle[1024];
    FormatText(subtitle, sizeof subtitle, "%s is now being %s", PRODUCT_NAME, doing);
    painter.Header(title, subtitle);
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
    painter.Progress(title, static_cast<int>(fraction * 100.0f + 0.5f), 80, 140, painter.width - 80, 156);
    if (note)
        painter.Text(note, 20, 197, painter.width - 20, painter.height - 45, DT_NOPREFIX | DT_WORDBREAK | DT_LEFT);
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    PaintProgress(static_cast<Step7WindowInfo*>(record), painter, "Installing", "installed", NOTE_TEXT);
}

// The band of the status, count and bar is painted again.
static void InvalidateProgress(const PageRecord* page)
{
    RECT client;
    GetClientRect(page->window, &client);
    RECT band = {0, Scaled(62, page->dpi), client.right, Scaled(220, page->dpi)};
    RedrawWindow(page->window, &band, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

static void OnTimer(PageRecord* record)
{
    Step7WindowInfo* page = static_cast<Step7WindowInfo*>(record);
    GetRunProgress(&page->progress);
    InvalidateProgress(page);
    RunResult copy;
    if (!GetRunResult(&copy))
        return;
    if (copy.outcome == RUN_DONE)
        EndPage(page, PAGE_NEXT);
    else
        EndPage(page, PAGE_FAILED, &copy.failure);
}

// The copy cannot be stopped from the page: Cancel stays disabled, but in a run of
// progress only, where it closes the wizard (and the copy is undone).
const PageKind installingPage = {
    "step7WindowClass",
    sizeof(Step7WindowInfo),
    {{"&Help", 6, ACTION_HELP, 0}, {"&Cancel", -86, ACTION_NONE, BUTTON_DISABLED | BUTTON_CANCELS}},
    OnCreate, OnShown, OnPaint, OnTimer, nullptr, nullptr,
    nullptr,  // click
};

static void OnUninstallShown(PageRecord* record)
{
    CopyText(static_cast<Step7WindowInfo*>(record)->progress.statusText, STATUS_TEXT_SIZE, "Removing files");
    StartUninstallThread(*record->context->record);
}

static void OnUninstallPaint(PageRecord* record, PagePainter& painter)
{
    PaintProgress(static_cast<Step7WindowInfo*>(record), painter, "Uninstalling", "removed", nullptr);
}

static void OnUninstallTimer(PageRecord* record)
{
    Step7WindowInfo* page = static_cast<Step7WindowInfo*>(record);
    GetUninstallProgress(&page->progress.itemsDone, &page->progress.fileCount);
    InvalidateProgress(page);
    int outcome;
    Failure failure = {};
    if (!GetUninstallResult(&outcome, &failure))
        return;
    if (outcome == UNINSTALL_DONE) {
        EndPage(page, PAGE_NEXT);
        return;
    }
    if (!failure.text[0])
        CopyText(failure.text, sizeof failure.text, "Some files could not be removed; run the uninstaller again.");
    failure.exitCode = UninstallExitCode(outcome);
    EndPage(page, PAGE_FAILED, &failure);
}

// An uninstall cannot be undone, so it is not cut short: no button stops it.
const PageKind uninstallingPage = {
    "uninstallWindowClass",
    sizeof(Step7WindowInfo),
    {{"&Help", 6, ACTION_NONE, BUTTON_DISABLED}, {"&Cancel", -86, ACTION_NONE, BUTTON_DISABLED}},
    OnCreate, OnUninstallShown, OnUninstallPaint, OnUninstallTimer, nullptr, nullptr,
    nullptr,  // click
};
