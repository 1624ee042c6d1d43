// The program's windows: their classes, and the record each one keeps.
#pragma once
#include <windows.h>

// Registers a class of the program's look (double clicks, arrow cursor, the button
// face's brush, the program's icon) for procedure. Returns 1, also when this class is
// registered already; 0 when it cannot be, or when the name is taken by another procedure.
int RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure);

// For a window procedure: the record the window keeps, which is the creation parameter
// attached at WM_NCCREATE. Null before that, and after ForgetWindowRecord.
void* WindowRecord(HWND window, UINT message, LPARAM lParam);
// The same outside the procedure.
void* GetWindowRecord(HWND window);
void ForgetWindowRecord(HWND window);
