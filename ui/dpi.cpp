#include "ui/dpi.h"

#include "base/scoped.h"
#include "base/system_library.h"

static int SystemDpi()
{
    // A memory DC has the screen's resolution.
    ScopedMemoryDc screen(CreateCompatibleDC(nullptr));
    int dpi = screen.Valid() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window)
{
    typedef UINT(WINAPI * GetDpiForWindowFunction)(HWND);
    GetDpiForWindowFunction dpiFor =
        reinterpret_cast<GetDpiForWindowFunction>(LoadedFunction("user32.dll", "GetDpiForWindow"));
    UINT dpi = dpiFor ? dpiFor(window) : 0;
    return dpi ? static_cast<int>(dpi) : SystemDpi();
}

void ScaleDrawing(HDC dc, int dpi)
{
    if (dpi == 96)
        return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 96, 96, nullptr);
    SetViewportExtEx(dc, dpi, dpi, nullptr);
    // Averaged, not every nth pixel doubled. (HALFTONE would want the brush origin set
    // again, but every brush here is solid.)
    SetStretchBltMode(dc, HALFTONE);
}

void GetLogicalClientRect(HWND window, HDC dc, RECT* client)
{
    GetClientRect(window, client);
    // The same in a dc whose origin is moved (a stand-in's, painting its part of a page).
    POINT origin;
    SetViewportOrgEx(dc, 0, 0, &origin);
    DPtoLP(dc, reinterpret_cast<POINT*>(client), 2);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

SIZE WindowSizeForClient(int width, int height, DWORD style, int dpi)
{
    typedef BOOL(WINAPI * AdjustForDpiFunction)(RECT*, DWORD, BOOL, DWORD, UINT);
    AdjustForDpiFunction adjust =
        reinterpret_cast<AdjustForDpiFunction>(LoadedFunction("user32.dll", "AdjustWindowRectExForDpi"));
    RECT frame = {0, 0, 0, 0};
    int framedAt = dpi;
    // Older Windows size caption and borders for the system's DPI alone: scaled from there.
    if (!adjust || !adjust(&frame, style, FALSE, 0, dpi)) {
        frame = RECT{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        framedAt = SystemDpi();
    }
    SIZE size = {width + MulDiv(frame.right - frame.left, dpi, framedAt),
                 height + MulDiv(frame.bottom - frame.top, dpi, framedAt)};
    return size;
}
