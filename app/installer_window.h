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
// Replaces the shown page by the page of that number (1, 2, 4, 6, 7 or 8); another
// number leaves the frame without a page.
int SetInstallerStep(unsigned number);
// Replaces the shown page by the failure page with the message.
int SetInstallerErrorStep(const char* message);
