// The failure page: the install did not happen, and why.
#include "base/text.h"
#include "pages/pages.h"
#include "ui/fonts.h"

// Runs during creation, while page->argument is still set; OpenPage clears it afterwards, so the
// text is copied here, or an empty text when there is none.
static void OnCreate(PageRecord* record)
{
    StepErrorWindowInfo* page = static_cast<StepErrorWindowInfo*>(record);
    CopyText(page->messageText, sizeof page->messageText, page->argument ? page->argument : "");
}

static void OnPaint(PageRecord* record, PagePainter& painter)
{
    const StepErrorWindowInfo* page = static_cast<StepErrorWindowInfo*>(record);
    painter.Header("Problem Encountered", "Intallation could not be completed.");
    char text[1024];
    FormatText(text, sizeof text, "%s was not installed.", PRODUCT_NAME);
    // In high contrast the title uses the system text colour instead of the fixed red.
    SetTextColor(painter.dc, GetFonts().highContrast ? GetSysColor(COLOR_BTNTEXT) : RGB(176, 6, 6));
    painter.Text(text, 0, 140, painter.width, 164, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER, GetFonts().titleFont);
    // Reset so that the message below is drawn in the normal text colour.
    SetTextColor(painter.dc, GetSysColor(COLOR_BTNTEXT));
    // An alert is announced to a screen reader as well as drawn.
    painter.Alert(page->messageText, 0, 164, painter.width, 224, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER,
                 GetFonts().normalFont);
}

const PageKind failurePage = {
    "stepErrorWindowClass",
    sizeof(StepErrorWindowInfo),
    {{"&Help", 6, ACTION_HELP, 0}, {"&Close", -86, ACTION_CLOSE, BUTTON_FOCUSED}},
    OnCreate, nullptr, OnPaint, nullptr, nullptr, nullptr,
    nullptr,  // click
};
