#include "app/installer_window.h"

#include <stdlib.h>

#include "app/installer_state.h"
#include "pages/pages.h"
#include "ui/buttons.h"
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
        static_cast<InstallerWindowInfo*>(create->lpCreateParams)->stepWindow = CreateStep1Window(window);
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
    case WM_SETFOCUS:
        // Activated again (after a box, say): the page's button takes the focus back,
        // or Enter and Tab would reach no button.
        RestoreButtonFocus(window);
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

static HWND CreateStepWindow(unsigned number, HWND frame)
{
    switch (number) {
    case 1: return CreateStep1Window(frame);
    case 2: return CreateStep2Window(frame);
    case 4: return CreateStep4Window(frame);
    case 6: return CreateStep6Window(frame);
    case 7: return CreateStep7Window(frame);
    case 8: return CreateStep8Window(frame);
    default: return nullptr;
    }
}

// Hides and destroys the shown page; the caller puts the next one in its place.
static InstallerWindowInfo* CloseCurrentStep()
{
    InstallerWindowInfo* info = static_cast<InstallerWindowInfo*>(GetPropA(installerWindow, MAKEINTATOM(windowAtom)));
    if (!info)
        return nullptr;
    HWND current = info->stepWindow;
    info->stepWindow = nullptr;
    if (current) {
        ShowWindow(current, SW_HIDE);
        DestroyWindow(current);
    }
    return info;
}

int SetInstallerStep(unsigned number)
{
    InstallerWindowInfo* info = CloseCurrentStep();
    if (!info)
        return 1;
    info->stepNumber = number;
    info->stepWindow = CreateStepWindow(number, installerWindow);
    return 1;
}

int SetInstallerErrorStep(const char* message)
{
    InstallerWindowInfo* info = CloseCurrentStep();
    if (!info)
        return 1;
    info->stepNumber = 0;
    info->stepWindow = CreateStepErrorWindow(installerWindow, message);
    return 1;
}
