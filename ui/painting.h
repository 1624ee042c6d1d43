// Drawing operations of the wizard: fills, gradients, frames, etched lines, the page
// header band and the owner-drawn button face. Every brush, pen, memory DC and bitmap
// made here is released before the call returns; only the fonts live for the run.
#pragma once
#include <windows.h>

// Set once "Could not load image" or "Could not create compatible DC" has been shown: the
// header is painted again and again, and one box per run is enough.
extern int headerImageReported;
extern int compatibleDcReported;

int FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// One colour per pixel row from top to bottom; the last row stops one step short of bottomColour.
int FillVerticalGradient(HDC dc, int left, int top, int right, int bottom, COLORREF topColour,
                         COLORREF bottomColour);
// Four bands of thickness inside the rectangle.
int DrawRectFrame(HDC dc, int left, int top, int right, int bottom, int thickness, COLORREF colour);
// Shadow above and left; highlight on the row below the rectangle and on its own last column.
int DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom);
// A shadow row at top and a highlight row below it.
int DrawEtchedLine(HDC dc, int left, int top, int right);
// The etched line at rows 289 and 290 of the page.
int DrawPageSeparator(HDC dc, HWND page);
// The 60-row header band: picture, white title, light grey subtitle, etched line below.
int DrawPageHeader(HWND page, HDC dc, const char* title, const char* subtitle);
// A picture as one DPI shows it, made once and kept by its page (DeleteObject).
struct ScaledPicture {
    HBITMAP bitmap;
    SIZE size;  // in device pixels
};
// Draws picture (width x height pixels, its size at 96 DPI) with its top left corner at
// the logical x, y of a dc that ScaleDrawing scales: stretched once per size into
// scaled, then copied pixel for pixel. A part of the page painted alone (a stand-in's,
// whose dc's origin is moved) then matches the whole; a stretch into such a dc would not.
// Stretched as far as the logical right edge shown (a picture wider than its page is cut
// there, and Windows stretches what is shown, not the whole).
// Returns 0 when no memory DC could be made for it.
int DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height, ScaledPicture* scaled,
                int shownRight);
// The face of an owner-drawn button for its ODS_SELECTED, ODS_DISABLED and ODS_FOCUS state.
int DrawButtonFace(HDC dc, HWND button, UINT itemState);
