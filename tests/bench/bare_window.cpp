// The baseline of the UI benchmark: the least window program, painting one colour.
#include <windows.h>

// Fills whatever area the paint asks for with one solid colour, the RGB(10, 20, 90) that ui_bench
// watches for at client point (10, 10); closing posts the quit message that ends WinMain's loop.
static LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 90));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registers the class and shows a 600 by 364 window; GetMessageA returns 0 after the quit message,
// or -1 on error, and either ends the loop.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = BareProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "bareWindowClass";
    RegisterClassA(&windowClass);
    CreateWindowA("bareWindowClass", "Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 364, nullptr,
                  nullptr, instance, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
