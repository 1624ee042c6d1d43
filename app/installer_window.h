// The frame window of install mode: it shows one page at a time and decides, from its
// table of the page order, which page follows when a page is done.
#pragma once
#include <windows.h>

#include "engine/run.h"
#include "pages/page.h"

struct InstallerWindowInfo {
    HWND stepWindow;
    unsigned stepNumber;     // of the page shown (1, 2, 4, 6, 7, 8); 0 for the failure page
    RunSetup runSetup;       // what the pages' runs work from
    PageContext pageContext;
    int dpi;                 // the frame is sized for it
};

extern HWND installerWindow;

int CreateInstallerWindow();
int CenterWindow(HWND window);
// Replaces the shown page by the page of that number (1, 2, 4, 6, 7 or 8); another
// number leaves the frame without a page.
int SetInstallerStep(unsigned number);
// Replaces the shown page by the failure page with the message.
int SetInstallerErrorStep(const char* message);
