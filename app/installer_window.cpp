#include "app/installer_window.h"

#include <stdlib.h>

#include "app/installer_state.h"
#include "resources/resource.h"
#include "ui/error_box.h"

HWND installerWindow;
int installerClassRegistered;

static const int kFrameWidth = 600;
static const int kFrameHeight = 364;

static int RegisterInstallerClass()
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = InstallerWindowProc;
    windowClass.hInstance = installerState->instance;
    windowClass.hIcon = LoadIconA(installerState->instance, MAIN_ICON);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = "installWindowClass";
    if (!RegisterClassExA(&windowClass)) {
        DeleteObject(windowClass.hbrBackground);
        return 0;
    }
    installerClassRegistered = 1;
    return 1;
}

int CreateInstallerWindow()
{
    if (!installerClassRegistered && !RegisterInstallerClass())
        return 0;
    InstallerWindowInfo* info = static_cast<InstallerWindowInfo*>(calloc(1, sizeof(InstallerWindowInfo)));
    if (!info) {
        ShowError("Failed to allocate memory for main window information structure");
        return 0;
    }
    Trace("Creating installer window at 600x344");
    CreateWindowExA(0, "installWindowClass", "Vantorix Installer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                    kFrameWidth, kFrameHeight, nullptr, nullptr, installerState->instance, info);
    if (!installerWindow) {
        ShowError("Could not create new about window window");
        // The creation handler never attached the record.
        free(info);
        return 0;
    }
    installerState->mainWindow = installerWindow;
    return 1;
}

static void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HGDIOBJ oldFont = SelectObject(dc, installerState ? installerState->normalFont : nullptr);
    RECT client;
    GetClientRect(window, &client);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, oldFont);
    if (!EndPaint(window, &paint))
        ShowError("Could not end paint");
}

LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        CREATESTRUCTA* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetPropA(window, MAKEINTATOM(windowAtom), create->lpCreateParams);
        installerWindow = window;
        Trace("Setting installer window to step 1");
        CenterWindow(window);
        ShowWindow(window, SW_SHOWNORMAL);
        return 0;
    }
    case WM_DESTROY: {
        void* info = GetPropA(window, MAKEINTATOM(windowAtom));
        RemovePropA(window, MAKEINTATOM(windowAtom));
        if (info)
            free(info);
        else
            ShowError("Could not get window info.");
        return 0;
    }
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_CLOSE:
        // Only ends the loop; the windows end with the process.
        PostQuitMessage(0);
        return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = limits->ptMaxTrackSize.x = kFrameWidth;
        limits->ptMinTrackSize.y = limits->ptMaxTrackSize.y = kFrameHeight;
        return 0;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int CenterWindow(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE);
    return 1;
}
