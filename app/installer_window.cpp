#include "app/installer_window.h"

#include <stdlib.h>

#include "app/installer_state.h"
#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/trace.h"
#include "hosts/running_hosts.h"
#include "pages/pages.h"
#include "ui/buttons.h"
#include "ui/dpi.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/window_class.h"

HWND installerWindow;

// The frame's outer size at 96 DPI, caption and borders included.
static const int FRAME_WIDTH = 600;
static const int FRAME_HEIGHT = 364;
static const DWORD FRAME_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The page order: each page's number, kind, and the numbers that its Next and Back lead
// to (0: none). A page that fails, at any step, leads to the failure page. A page that
// asks the user something is passed by in a run of progress only.
struct PageStep {
    unsigned number;
    const PageKind* kind;
    unsigned next;
    unsigned back;
    bool asks;
    int (*needed)();  // null: always shown; else passed by when it returns 0
};

static const PageStep PAGE_ORDER[] = {
    {1, &welcomePage, 2, 0, true, nullptr},
    {2, &termsPage, 4, 1, true, nullptr},  // accepted by whoever deployed the pack passively
    {4, &spaceCheckPage, 6, 0, false, nullptr},
    {6, &readyPage, 10, 2, true, nullptr},  // back to the terms: agreeing again counts again
    {10, &hostRunningPage, 7, 0, true, AnyHostRuns},  // Lumivue holds the effects it uses
    {7, &installingPage, 8, 0, false, nullptr},
    {8, &completePage, 0, 0, false, nullptr},
    {9, &uninstallingPage, 0, 0, false, nullptr},  // its end is the end of the run
    {11, &hostRunningPage, 0, 0, false, AnyHostRuns},  // before the uninstall's question
};

static const PageStep* FindStep(unsigned number)
{
    for (const PageStep& step : PAGE_ORDER) {
        if (step.number == number)
            return &step;
    }
    return nullptr;
}

// The frame's outer size at dpi: its client area is the 96-DPI one scaled, and caption
// and borders are those of that DPI.
static SIZE FrameSize(int dpi)
{
    SIZE edges = WindowSizeForClient(0, 0, FRAME_STYLE, 96);
    return WindowSizeForClient(Scaled(FRAME_WIDTH - edges.cx, dpi), Scaled(FRAME_HEIGHT - edges.cy, dpi),
                               FRAME_STYLE, dpi);
}

static InstallerWindowInfo* FrameInfo()
{
    return installerWindow ? static_cast<InstallerWindowInfo*>(GetWindowRecord(installerWindow)) : nullptr;
}

// Hides and destroys the shown page and puts the page of kind (with argument) in its place.
static void ShowPage(InstallerWindowInfo* info, unsigned number, const PageKind* kind, const char* argument)
{
    HWND current = info->stepWindow;
    info->stepWindow = nullptr;
    if (current) {
        ShowWindow(current, SW_HIDE);
        DestroyWindow(current);
    }
    info->stepNumber = number;
    if (kind)
        info->stepWindow = OpenPage(kind, installerWindow, &info->pageContext, argument);
}

// The frame's part of the run is done: its pages have all been passed.
static int EndDone()
{
    installerState->exitCode = EXIT_DONE;
    return QuitInstaller();
}

int SetInstallerStep(unsigned number)
{
    InstallerWindowInfo* info = FrameInfo();
    if (!info)
        return 1;
    if (number == 8) {
        installerState->exitCode = EXIT_DONE;
        if (installerState->passive)
            return QuitInstaller();
    }
    const PageStep* step = FindStep(number);
    while (step && ((installerState->passive && step->asks) || (step->needed && !step->needed()))) {
        number = step->next;
        if (!number)  // passed by the last page of its run
            return EndDone();
        step = FindStep(number);
    }
    ShowPage(info, number, step ? step->kind : nullptr, nullptr);
    return 1;
}

int SetInstallerErrorStep(const char* message)
{
    InstallerWindowInfo* info = FrameInfo();
    if (info)
        ShowPage(info, 0, &failurePage, message);
    return 1;
}

// A page is done: the table, or the failure page, or the end of the run.
static void OnPageDone(InstallerWindowInfo* info, WPARAM outcome, const Failure* failure)
{
    const PageStep* step = FindStep(info->stepNumber);
    switch (outcome) {
    case PAGE_NEXT:
        if (step && !step->next)
            EndDone();
        else
            SetInstallerStep(step ? step->next : 0);
        return;
    case PAGE_BACK:
        SetInstallerStep(step ? step->back : 0);
        return;
    case PAGE_FAILED:
        installerState->exitCode = failure && failure->exitCode ? failure->exitCode : EXIT_INSTALL_FAILED;
        // Nothing to show and no one asked: the log tells why, and the run ends.
        if (installerState->passive) {
            Trace("FAILED: %s", failure ? failure->text : "");
            if (failure && failure->box)
                ShowFailure(*failure);
            QuitInstaller();
            return;
        }
        SetInstallerErrorStep(failure ? failure->text : "");
        // After the page: the box stands over the page that tells the failure.
        if (failure && failure->box)
            ShowFailure(*failure);
        return;
    case PAGE_CLOSE:
        QuitInstaller();
        return;
    }
}

static void OnCreate(HWND window, InstallerWindowInfo* info)
{
    installerWindow = window;
    const InstallerState* state = installerState;
    info->runSetup = InstallerRunSetup();
    info->pageContext = PageContext{&state->record, state->helpPath, &info->runSetup, state->passive};
    // Made at the system's DPI; the monitor it stands on may have another.
    info->dpi = WindowDpi(window);
    SIZE size = FrameSize(info->dpi);
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Trace("Setting installer window to step %u", info->firstStep);
    SetInstallerStep(info->firstStep);
    CenterWindow(window);
    ShowWindow(window, SW_SHOWNORMAL);
}

// Moved to a monitor of another DPI: the size Windows suggests there, and the page laid
// out again for it.
static void OnDpiChanged(HWND window, InstallerWindowInfo* info, int dpi, const RECT* suggested)
{
    info->dpi = dpi;
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (info->stepWindow)
        RescalePage(info->stepWindow, dpi);
}

static void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HGDIOBJ oldFont = SelectObject(dc, GetFonts().normalFont);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, oldFont);
    if (!EndPaint(window, &paint))
        ShowError("Could not end paint");
}

static LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InstallerWindowInfo* info = static_cast<InstallerWindowInfo*>(WindowRecord(window, message, lParam));
    if (!info)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        OnCreate(window, info);
        return 0;
    case WM_PAGE_DONE:
        OnPageDone(info, wParam, reinterpret_cast<const Failure*>(lParam));
        return 0;
    case WM_NCDESTROY:
        ForgetWindowRecord(window);
        // A frame whose creation failed before its creation handler leaves the record to CreateInstallerWindow.
        if (window == installerWindow)
            free(info);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_SETFOCUS:
        // Activated again (after a box, say): the page's button takes the focus back,
        // or Enter and Tab would reach no button.
        RestoreButtonFocus(window);
        return 0;
    case WM_CLOSE:
        // An uninstall under way is not cut short; it ends the run itself.
        if (info->stepNumber != 9)
            PostQuitMessage(installerState->exitCode);  // only ends the loop; the windows end with the process
        return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        SIZE size = FrameSize(info->dpi);
        limits->ptMinTrackSize.x = limits->ptMaxTrackSize.x = size.cx;
        limits->ptMinTrackSize.y = limits->ptMaxTrackSize.y = size.cy;
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // Another colour scheme, or high contrast turned on or off: everything is drawn anew.
        FollowColourScheme();
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(window, info, LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int CreateInstallerWindow(unsigned firstStep)
{
    if (!RegisterWindowClass(installerState->instance, "installWindowClass", InstallerWindowProc))
        return 0;
    InstallerWindowInfo* info = static_cast<InstallerWindowInfo*>(calloc(1, sizeof(InstallerWindowInfo)));
    if (!info) {
        ShowError("Failed to allocate memory for main window information structure");
        return 0;
    }
    Trace("Creating installer window at 600x344");
    installerWindow = nullptr;
    // The system's DPI until the creation handler asks the window for its own.
    info->dpi = WindowDpi(nullptr);
    info->firstStep = firstStep;
    CreateWindowExA(0, "installWindowClass", "Vantorix Installer", FRAME_STYLE, 10, 10, FRAME_WIDTH, FRAME_HEIGHT,
                    nullptr, nullptr, installerState->instance, info);
    if (!installerWindow) {
        ShowError("Could not create new about window window");
        // The creation handler never ran: the record is still the caller's.
        free(info);
        return 0;
    }
    installerState->mainWindow = installerWindow;
    return 1;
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
