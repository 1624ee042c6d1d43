// The frame window of install mode: it shows one page at a time and decides, from its
// table of the page order, which page follows when a page is done.
#pragma once
#include <windows.h>

#include "engine/run.h"
#include "pages/page.h"

struct InstallerWindowInfo {
    HWND stepWindow;
    unsigned stepNumber;     // of the page shown (1, 2, 4, 6, 7, 8, 9, 10, 11); 0 for the failure page
    unsigned firstStep;
    RunSetup runSetup;       // what the pages' runs work from
    PageContext pageContext;
    int dpi;                 // the frame is sized for it
};

extern HWND installerWindow;

// The frame, opening at firstStep: 1, the welcome page (the count, in a run of progress
// only, which passes by every page that asks); 9, the uninstall's progress; 11, the
// page that waits for Lumivue to close before the uninstall's question.
int CreateInstallerWindow(unsigned firstStep = 1);
int CenterWindow(HWND window);
// Replaces the shown page by the page of that number (1, 2, 4, 6, 7, 8, 9, 10 or 11); another
// number leaves the frame without a page. The completion page (8) sets the exit code to
// done; in a run of progress only, it ends the run instead of showing.
int SetInstallerStep(unsigned number);
// Replaces the shown page by the failure page with the message.
int SetInstallerErrorStep(const char* message);
