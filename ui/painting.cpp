#include "ui/painting.h"

#include <string.h>

#include "base/scoped.h"
#include "resources/resource.h"
#include "ui/buttons.h"
#include "ui/colour.h"
#include "ui/dpi.h"
#include "ui/error_box.h"
#include "ui/fonts.h"

int headerImageReported;
int compatibleDcReported;

static const int HEADER_HEIGHT = 60;
static const int HEADER_PICTURE_WIDTH = 600;
static const int SEPARATOR_TOP = 289;
static const COLORREF WHITE = RGB(255, 255, 255);
static const COLORREF SUBTITLE_COLOUR = RGB(230, 230, 230);

int FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    ScopedGdiObject brush(CreateSolidBrush(colour));
    RECT rect = {left, top, right, bottom};
    if (brush.Valid())
        FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
    return 1;
}

int FillVerticalGradient(HDC dc, int left, int top, int right, int bottom, COLORREF topColour,
                         COLORREF bottomColour)
{
    int rows = bottom - top;
    // FillRect would paint an upside-down rectangle; one of no height paints nothing.
    if (rows < 1)
        return 1;
    FillSolidRect(dc, left, top, right, bottom, topColour);
    // Each row repaints the whole remainder: what is left below ends in its own colour.
    for (int j = 1; j < rows; ++j)
        FillSolidRect(dc, left, top + j, right, bottom, GradientRowColour(topColour, bottomColour, rows, j));
    return 1;
}

int DrawRectFrame(HDC dc, int left, int top, int right, int bottom, int thickness, COLORREF colour)
{
    FillSolidRect(dc, left, top, right, top + thickness, colour);
    FillSolidRect(dc, left, bottom - thickness, right, bottom, colour);
    FillSolidRect(dc, right - thickness, top + thickness, right, bottom - thickness, colour);
    FillSolidRect(dc, left, top + thickness, left + thickness, bottom - thickness, colour);
    return 1;
}

int DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom)
{
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    FillSolidRect(dc, left, top, right, top + 1, shadow);
    FillSolidRect(dc, left, top + 1, left + 1, bottom, shadow);
    // The highlight row lies below the rectangle, the highlight column inside it.
    FillSolidRect(dc, left, bottom, right, bottom + 1, highlight);
    FillSolidRect(dc, right - 1, top + 1, right, bottom, highlight);
    return 1;
}

int DrawEtchedLine(HDC dc, int left, int top, int right)
{
    FillSolidRect(dc, left, top, right, top + 1, GetSysColor(COLOR_BTNSHADOW));
    FillSolidRect(dc, left, top + 1, right, top + 2, GetSysColor(COLOR_BTNHIGHLIGHT));
    return 1;
}

int DrawPageSeparator(HDC dc, HWND page)
{
    RECT client;
    GetLogicalClientRect(page, dc, &client);
    DrawEtchedLine(dc, 0, client.top + SEPARATOR_TOP, client.right);
    return 1;
}

// The header picture, loaded at its first paint and kept for the whole run, as the
// fonts are: every page paints it. (Loaded again only for another module.)
static HBITMAP headerPicture;
static ScaledPicture headerScaled;  // the picture at the DPI last painted
static HINSTANCE headerPictureModule;

// Copies the header picture of module over the band; a missing picture leaves the band white.
static void DrawHeaderPicture(HDC dc, HINSTANCE module, int shownRight)
{
    if (headerPictureModule != module) {
        if (headerPicture)
            DeleteObject(headerPicture);
        headerPicture = nullptr;
        headerPictureModule = module;
        if (headerScaled.bitmap)
            DeleteObject(headerScaled.bitmap);
        headerScaled = ScaledPicture{};
    }
    // A box raised in WM_PAINT comes back at every paint; once per run is enough.
    if (!headerPicture && !headerImageReported) {
        headerPicture = LoadBitmapA(module, BITMAP_TOP);
        if (!headerPicture) {
            headerImageReported = 1;
            ShowError("Could not load image");
        }
    }
    if (!headerPicture)
        return;
    if (!DrawPicture(dc, headerPicture, 0, 0, HEADER_PICTURE_WIDTH, HEADER_HEIGHT, &headerScaled, shownRight) &&
        !compatibleDcReported) {
        compatibleDcReported = 1;
        ShowError("Could not create compatible DC");
    }
}

int DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height, ScaledPicture* scaled,
                int shownRight)
{
    POINT corners[3] = {{x, y}, {x + width, y + height}, {shownRight, y}};
    LPtoDP(dc, corners, 3);
    const SIZE size = {corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    ScopedMemoryDc source(CreateCompatibleDC(dc)), target(CreateCompatibleDC(dc));
    if (!source.Valid() || !target.Valid())
        return 0;
    ScopedSelection fromPicture(source.Get(), picture);
    if (!scaled->bitmap || scaled->size.cx != size.cx || scaled->size.cy != size.cy) {
        if (scaled->bitmap)
            DeleteObject(scaled->bitmap);
        scaled->bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
        scaled->size = size;
        if (!scaled->bitmap)
            return 1;  // nothing to copy: what lies under it stays
        ScopedSelection toScaled(target.Get(), scaled->bitmap);
        SetStretchBltMode(target.Get(), HALFTONE);
        SetBrushOrgEx(target.Get(), 0, 0, nullptr);
        IntersectClipRect(target.Get(), 0, 0, corners[2].x - corners[0].x, size.cy);
        StretchBlt(target.Get(), 0, 0, size.cx, size.cy, source.Get(), 0, 0, width, height, SRCCOPY);
    }
    ScopedSelection fromScaled(target.Get(), scaled->bitmap);
    // Pixel for pixel: the dc's scaling is set aside, its moved origin kept in corners.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(dc, corners[0].x, corners[0].y, size.cx, size.cy, target.Get(), 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
    return 1;
}

int DrawPageHeader(HWND page, HDC dc, const char* title, const char* subtitle)
{
    // A repaint below the header and its line (the installing page's timer) leaves it be.
    RECT clip;
    int region = GetClipBox(dc, &clip);
    if (region == NULLREGION || (region != ERROR && clip.top >= HEADER_HEIGHT + 2))
        return 1;
    RECT client;
    GetLogicalClientRect(page, dc, &client);
    // High contrast: the window's colours, without the picture.
    const bool plain = GetFonts().highContrast;
    const COLORREF ink = plain ? GetSysColor(COLOR_WINDOWTEXT) : WHITE;
    FillSolidRect(dc, client.left, client.top, client.right, client.top + HEADER_HEIGHT,
                  plain ? GetSysColor(COLOR_WINDOW) : WHITE);
    DrawEtchedLine(dc, client.left, client.top + HEADER_HEIGHT, client.right);
    if (!plain)
        DrawHeaderPicture(dc, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)), client.right);

    const UINT flags = DT_NOPREFIX | DT_SINGLELINE;
    RECT text = client;
    text.left += 20;
    text.top += 14;
    ScopedSelection font(dc, GetFonts().titleFont);
    SetTextColor(dc, ink);
    if (title)
        DrawTextA(dc, title, -1, &text, flags);
    text.top += 18;
    SetTextColor(dc, plain ? ink : SUBTITLE_COLOUR);
    font.Select(GetFonts().boldFont);
    if (subtitle)
        DrawTextA(dc, subtitle, -1, &text, flags);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return 1;
}

int DrawButtonFace(HDC dc, HWND button, UINT itemState)
{
    ScaleDrawing(dc, WindowDpi(button));
    ScopedSelection font(dc, GetFonts().normalFont);
    SetBkMode(dc, TRANSPARENT);
    char text[256] = "";
    GetWindowTextA(button, text, sizeof text);
    // The access key's underline only once the keyboard is in use: until then the "&" is
    // left out (DT_HIDEPREFIX would do the same, but Wine draws the underline anyway).
    if (!AccessKeysShown()) {
        if (char* mark = strchr(text, '&'))
            memmove(mark, mark + 1, strlen(mark));
    }
    RECT face;
    GetLogicalClientRect(button, dc, &face);
    const int left = face.left, top = face.top, right = face.right, bottom = face.bottom;

    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    bool pressed = (itemState & ODS_SELECTED) != 0;
    const bool plain = GetFonts().highContrast;
    if (plain)
        FillSolidRect(dc, left, top, right, bottom, GetSysColor(COLOR_BTNFACE));
    else if (pressed)
        FillVerticalGradient(dc, left, top, right, bottom, shadow, highlight);
    else
        FillVerticalGradient(dc, left, top, right, bottom, highlight, shadow);

    FillSolidRect(dc, left, top, right, top + 1, shadow);
    FillSolidRect(dc, left, top, left + 1, bottom, shadow);
    FillSolidRect(dc, right - 1, top, right, bottom, shadow);
    FillSolidRect(dc, left, bottom - 1, right, bottom, shadow);
    FillSolidRect(dc, left + 1, top + 1, left + 2, bottom - 1, highlight);
    FillSolidRect(dc, left + 1, top + 1, right - 1, top + 2, highlight);

    if (itemState & ODS_FOCUS) {
        RECT outline = {left + 3, top + 3, right - 2, bottom - 2};
        DrawFocusRect(dc, &outline);
    }

    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT shifted = {left + 1, top + 1, right, bottom};
    // Disabled wins over pressed: the etched grey text shows in both states (grey alone
    // in high contrast).
    if (itemState & ODS_DISABLED) {
        SetTextColor(dc, WHITE);
        if (!plain)
            DrawTextA(dc, text, -1, &shifted, flags);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text, -1, &face, flags);
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, text, -1, pressed ? &shifted : &face, flags);
    }
    // The dc is the button's, lent for the drawing: it goes back unscaled.
    SetMapMode(dc, MM_TEXT);
    return 1;
}
