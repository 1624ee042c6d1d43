// The space-check page: "Please Wait" while the install is counted; then what the
// count's verdict says follows.
#include "base/failure.h"
#include "base/text.h"
#include "base/trace.h"
#include "engine/verdict.h"
#include "pages/pages.h"
#include "ui/fonts.h"

// Shown on the failure page when the count's verdict is VERDICT_NO_HOST.
static const char NO_HOST_TEXT[] =
    "No effects could be installed because no copies of\nLumivue 5.0 or higher were found.\n\n"
    "These effects require version 5.0 or better.";
static const char NOTHING_TO_INSTALL_TEXT[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt installer, or a lack\n"
    "of eligable Lumivue installations.";

// A 10 ms timer polls for the count's result; OnTimer acts once one is there.
static void OnCreate(PageRecord* page)
{
    SetTimer(page->window, 0, 10, nullptr);
}

// No button takes the focus while the install is counted; painted before it starts.
static void OnShown(PageRecord* page)
{
    UpdateWindow(page->window);
    // The count runs as CALCULATE_RUN on the frame's run setup; its result comes back through
    // GetRunResult, which the timer polls.
    StartInstallerThread(CALCULATE_RUN, *page->context->run);
}

// Ends on the failure page with a fixed text in place of the count's own failure text, carrying
// the verdict's exit code.
static void EndWithText(PageRecord* page, const char* text, InstallVerdict verdict)
{
    Failure failure = {};
    CopyText(failure.text, sizeof failure.text, text);
    failure.exitCode = VerdictExitCode(verdict);
    EndPage(page, PAGE_FAILED, &failure);
}

// Each ending replaces the page and its timer, so a result is handled once.
static void OnTimer(PageRecord* page)
{
    RunResult count;
    // No result yet: the next tick asks again.
    if (!GetRunResult(&count))
        return;
    InstallVerdict verdict = JudgeCount(count, page->context->run->plan->hosts);
    // These two show the failure the count itself filled in, with only its exit code set from the
    // verdict.
    if (verdict == VERDICT_FAILED || verdict == VERDICT_SPACE_SHORT) {
        count.failure.exitCode = VerdictExitCode(verdict);
        EndPage(page, PAGE_FAILED, &count.failure);
        return;
    }
    Trace("File count: %d", count.fileCount);
    // Whole megabytes, truncated: 1,572,864 bytes trace as 1 MB.
    Trace("Space required: %I64d MB", static_cast<long long>(count.bytesRequired / 1024 / 1024));
    if (verdict == VERDICT_NO_HOST)
        EndWithText(page, NO_HOST_TEXT, verdict);
    else if (verdict == VERDICT_NOTHING_TO_INSTALL)
        EndWithText(page, NOTHING_TO_INSTALL_TEXT, verdict);
    else
        EndPage(page, PAGE_NEXT);
}

static void OnPaint(PageRecord*, PagePainter& painter)
{
    painter.Header("Checking Space", "The installer is calculating the space required.");
    painter.Text("Please Wait", 0, 100, painter.width, 124, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER,
                 GetFonts().titleFont);
    painter.Text("The installer is calculating the amount of space required for installation.\r\n\r\n"
                 "This may take a few moments.",
                 0, 124, painter.width, 250, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER, GetFonts().normalFont);
}

// Back and Next stay disabled and do nothing while counting; Close is marked as the one that
// cancels, so in a run of progress only it is the one button left enabled.
const PageKind spaceCheckPage = {
    "step4WindowClass",
    sizeof(PageRecord),
    {{"&Help", 6, ACTION_HELP, 0},
     {"&Back", -286, ACTION_NONE, BUTTON_DISABLED},
     {"&Next", -200, ACTION_NONE, BUTTON_DISABLED},
     {"&Close", -86, ACTION_CLOSE, BUTTON_CANCELS}},
    OnCreate, OnShown, OnPaint, OnTimer, nullptr, nullptr,
    nullptr,  // click
};
