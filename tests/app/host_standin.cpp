// A stand-in for Lumivue: one window, and a file held open without sharing, as Lumivue
// holds the effects of the show it edits. Its window closes on WM_CLOSE, unless its
// second argument is "stubborn" (a Lumivue waiting for its user's answer).
#include <windows.h>
#include <shellapi.h>

static bool stubborn;

static LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        if (!stubborn)
            DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    HANDLE held = count > 1 ? CreateFileW(arguments[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                            : INVALID_HANDLE_VALUE;
    stubborn = count > 2 && lstrcmpW(arguments[2], L"stubborn") == 0;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = StandInProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"LumivueStandIn";
    RegisterClassW(&windowClass);
    CreateWindowW(L"LumivueStandIn", L"Lumivue", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                  instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    return 0;
}
