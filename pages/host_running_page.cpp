// The page that stands between the ready page and the copy while Lumivue runs: it names
// each running installation, looks again now and then (and on Retry), asks Lumivue to
// close on Close Lumivue, and goes on by itself once none runs. Cancel ends the run.
#include "base/text.h"
#include "base/trace.h"
#include "pages/pages.h"
#include "ui/fonts.h"

// How often the page looks again, and how long a Lumivue asked to close may take.
static const UINT LOOK_EVERY_MS = 500;
static const DWORD CLOSE_WAIT_MS = 30000;

enum { CLOSE_HOST_BUTTON = 2 };  // its place in the row; Retry only looks again

// Looks again: none running ends the page (the copy follows); else it is painted anew.
// Returns 0 once the page has ended.
static int LookAgain(HostRunningWindowInfo* page)
{
    FindRunningHosts(&page->running);
    if (page->running.count == 0) {
        Trace("Lumivue no longer runs");
        EndPage(page, PAGE_NEXT);
        return 0;
    }
    if (page->askedAt && GetTickCount() - page->askedAt > CLOSE_WAIT_MS)
        page->notClosed = 1;
    RedrawWindow(page->window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return 1;
}

static void OnCreate(PageRecord* record)
{
    HostRunningWindowInfo* page = static_cast<HostRunningWindowInfo*>(record);
    FindRunningHosts(&page->running);
    TraceRunningHosts(page->running);
    SetTimer(page->window, 0, LOOK_EVERY_MS, nullptr);
}

static void OnTimer(PageRecord* record)
{
    LookAgain(static_cast<HostRunningWindowInfo*>(record));
}

static void OnClick(PageRecord* record, int button)
{
    HostRunningWindowInfo* page = static_cast<HostRunningWindowInfo*>(record);
    if (!LookAgain(page) || button != CLOSE_HOST_BUTTON)
        return;
    AskRunningHostsToClose(page->running);
    page->askedAt = GetTickCount() | 1;  // never 0, which means not asked
    page->notClosed = 0;
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    const HostRunningWindowInfo* page = static_cast<HostRunningWindowInfo*>(record);
    painter.Header("Lumivue Is Running", "Lumivue must be closed before its effects can be installed.");
    SetBkMode(painter.dc, OPAQUE);
    SetBkColor(painter.dc, GetSysColor(COLOR_BTNFACE));
    char text[3072];
    NameRunningHosts(page->running, text, sizeof text);
    painter.Text("Lumivue is running from:", 30, 80, painter.width - 30, 100, DT_NOPREFIX | DT_SINGLELINE,
                 GetFonts().boldFont);
    // Painted over the whole band: the list may have grown shorter since the last paint.
    RECT band = {30, 102, painter.width - 30, 190};
    FillRect(painter.dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    painter.Text(text, 30, 102, painter.width - 30, 190, DT_NOPREFIX | DT_WORDBREAK | DT_END_ELLIPSIS,
                 GetFonts().normalFont);
    painter.Text(page->notClosed ? "Lumivue did not close: it may be asking you to save a show. Answer it, or close "
                                   "Lumivue yourself; the installer goes on by itself once it has."
                                 : "The effects it uses cannot be replaced while it runs. Close Lumivue, or choose "
                                   "Close Lumivue to ask it to close; the installer goes on by itself once it has.",
                 30, 196, painter.width - 30, painter.height - 45, DT_NOPREFIX | DT_WORDBREAK, GetFonts().normalFont);
}

const PageKind hostRunningPage = {
    "hostRunningWindowClass",
    sizeof(HostRunningWindowInfo),
    {{"&Help", 6, ACTION_HELP, 0},
     {"&Retry", -286, ACTION_OWN, 0},
     {"C&lose Lumivue", -200, ACTION_OWN, BUTTON_FOCUSED},
     {"&Cancel", -86, ACTION_CLOSE, BUTTON_CANCELS}},
    OnCreate, nullptr, OnPaint, OnTimer, nullptr, nullptr,
    OnClick,
};
