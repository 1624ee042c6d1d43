/*
 * Builds a memory DC over a 32-bit top-down DIB section filled with one colour, counts the pixels
 * of a rectangle that match a colour exactly, and reads single pixels of a shown window through a
 * cache DC of that window. The canvas keeps the object its DC held at first so that it can put it
 * back before deleting its own bitmap and DC.
 */
#include "canvas.h"

namespace lvfx {

Canvas::Canvas(int width, int height, COLORREF background)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so y = 0 is the top row, as in window
    // coordinates.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap is selected in place of the DC's first object, which is kept so the destructor
    // can select it back, since GDI does not delete a bitmap that is still selected into a DC.
    previous_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

// Visits every pixel with left <= x < right and top <= y < bottom, so the area {0, 0, 2, 3} checks
// 6 pixels.
int Canvas::Count(const RECT& area, COLORREF colour) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) == colour;
    return count;
}

HDC GetScreenDc(HWND window)
{
    return GetDCEx(window, nullptr, DCX_CACHE);  // not DCX_CLIPCHILDREN, which GetDC adds for WS_CLIPCHILDREN
}

COLORREF WindowPixel(HWND window, int x, int y)
{
    // The cache DC is given back to the same window at once, so each call gets and releases its
    // own.
    HDC dc = GetScreenDc(window);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

}  // namespace lvfx
