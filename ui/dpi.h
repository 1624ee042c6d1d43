// The DPI the wizard is drawn at. Every layout number of the program is in pixels at
// 96 DPI (100 %); at another DPI a window scales them by dpi / 96. Windows 10 1703 and
// later give each window its monitor's DPI; older Windows give every window the system's.
#pragma once
#include <windows.h>

// Sent to a top-level window that has moved to a monitor of another DPI; the headers
// name it only for builds that target Windows 7 and later.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The window's DPI where this Windows can say it (10 1607 and later), else the system's.
int WindowDpi(HWND window);
// A length of the 96-DPI layout at dpi.
inline int Scaled(int length, int dpi)
{
    return MulDiv(length, dpi, 96);
}
// From here on the dc draws the 96-DPI layout at dpi: coordinates, fonts and pictures
// grow, pictures smoothly. At 96 the dc is left as it is, pixel for pixel.
void ScaleDrawing(HDC dc, int dpi);
// The window's client rectangle in the dc's logical units (those of ScaleDrawing).
void GetLogicalClientRect(HWND window, HDC dc, RECT* client);
// The outer size of a window of that style whose client area is width x height, at dpi.
SIZE WindowSizeForClient(int width, int height, DWORD style, int dpi);
