// The frame window of install mode.
#pragma once
#include <windows.h>

struct InstallerWindowInfo {
    HWND stepWindow;
    unsigned stepNumber;
};

extern HWND installerWindow;
extern int installerClassRegistered;

int CreateInstallerWindow();
LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int CenterWindow(HWND window);
