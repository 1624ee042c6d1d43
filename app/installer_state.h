// The installer state: the one record of a run, and the globals beside it.
#pragma once
#include <windows.h>

#include "app/diagnostic_log.h"

struct InstallerState {
    HWND mainWindow;
    HINSTANCE instance;
    HFONT normalFont;
    HFONT boldFont;
    HFONT titleFont;
    char programName[1024];
    char volumeName[1024];
    char sourceFolder[MAX_PATH];
    char installFolder[MAX_PATH];
    unsigned long long bytesRequired;
    int fileCount;
    char helpPath[1024];
    int InstallForKestavo;
    int InstallForOrlen;
    int commonDataInstalls;
    int userDataInstalls;
    int version40Installs;
    int version45Installs;
    COLORREF lightFaceColour;
};

extern InstallerState* installerState;
// Set once the run is ending; read by the message loop (UI thread only).
extern int quitting;
// /S: no window and no box; what a box would say goes to the diagnostic log instead.
extern int silentRun;
extern ATOM windowAtom;
extern ATOM tabChainAtom;

// Allocates the zero-filled state; returns 0 when the heap refuses.
int AllocateInstallerState(HINSTANCE instance);
// Frees the state once nothing can reach it any more (after the message loop).
void ReleaseInstallerState();

int QuitInstaller();
