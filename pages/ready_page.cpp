// The ready page: "Install Now" starts the copy, "Back" returns to the terms (agreeing
// again counts again).
#include "base/text.h"
#include "pages/pages.h"
#include "ui/fonts.h"

static void OnPaint(PageRecord*, PagePainter& painter)
{
    const char* product = PRODUCT_NAME;
    char text[1024];
    FormatText(text, sizeof text, "%s is ready to install", product);
    painter.Header("Ready to Install", text);
    FormatText(text, sizeof text, "%s is now ready to install.\r\n\r\nClick 'Install Now' to begin installation.",
               product);
    painter.Text(text, 0, 144, painter.width, 244, DT_NOPREFIX | DT_CENTER, GetFonts().boldFont);
}

const PageKind readyPage = {
    "step6WindowClass",
    sizeof(PageRecord),
    {{"&Help", 6, ACTION_HELP, 0},
     {"&Back", -172, ACTION_BACK, 0},
     {"&Install Now", -86, ACTION_NEXT, BUTTON_FOCUSED},
     {"&Close", -286, ACTION_CLOSE, 0}},
    nullptr, nullptr, OnPaint, nullptr, nullptr, nullptr,
    nullptr,  // click
};
