/*
 * Registers the program's window classes and ties each window to the record passed at its
 * creation. The record lives in the window's GWLP_USERDATA slot: WindowRecord stores it at
 * WM_NCCREATE, GetWindowRecord reads it later, and ForgetWindowRecord clears it.
 */
#include "ui/window_class.h"

#include "resources/resource.h"

int RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // An existing class counts as success only when it was registered with this same procedure, so
    // a name taken by another procedure returns 0.
    if (GetClassInfoExA(instance, name, &windowClass))
        return windowClass.lpfnWndProc == procedure;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAIN_ICON);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The face's colour as the scheme has it now, also after a change.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass) != 0;
}

void* WindowRecord(HWND window, UINT message, LPARAM lParam)
{
    // This is the first message that carries the creation parameter; messages before it find a
    // null record.
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    return GetWindowRecord(window);
}

void* GetWindowRecord(HWND window)
{
    return reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void ForgetWindowRecord(HWND window)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}
