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
// The face of an owner-drawn button for its ODS_SELECTED, ODS_DISABLED and ODS_FOCUS state.
int DrawButtonFace(HDC dc, HWND button, UINT itemState);
