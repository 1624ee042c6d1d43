// Pixels that drawing code leaves behind: a memory DC over a 32-bit DIB section (read back
// exactly with GetPixel), and pixels of a shown window's own DC.
#pragma once
#include <windows.h>

namespace lvfx {

class Canvas {
public:
    // A width x height surface, every pixel set to background.
    Canvas(int width, int height, COLORREF background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // How many pixels of the rectangle (right and bottom exclusive) have exactly this colour.
    int Count(const RECT& area, COLORREF colour) const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

// A pixel of a visible window's client area, as the screen shows it.
COLORREF WindowPixel(HWND window, int x, int y);
// A dc of the window's client area that reads what the screen shows there, its children
// too (a page's texts are painted by their stand-ins). Given back with ReleaseDC.
HDC GetScreenDc(HWND window);

// Dispatches this thread's queued messages until cond holds or the time runs out.
template <class Cond>
bool PumpUntil(Cond cond, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (cond())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(5);
    }
}

}  // namespace lvfx
