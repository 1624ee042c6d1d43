// The installer state: the one record of a program run, filled at start-up and read
// by the frame, the modes and the silent runs, which hand the rest of the program
// what it needs of it.
#pragma once
#include <windows.h>

#include "base/safe_file.h"
#include "engine/run.h"
#include "hosts/copy_plan.h"
#include "record/install_record.h"
#include "record/seal_list.h"

struct InstallerState {
    HWND mainWindow;
    HINSTANCE instance;
    InstallRecord record;    // what this program is and where the install lives
    FolderHold sourceHold;   // the folder this program runs from, held for the whole run
    SealList seal;           // the pack's list when it is sealed, read at start-up
    char helpPath[1024];
    CopyPlan copyPlan;     // decided from the installations found, walked by both runs
    int exitCode;          // what the run ends with if it ends now: cancelled until its work is done
    int passive;           // /passive: progress only, no question, the window closes at the end
    int closeApplications; // /closeapplications: a run without questions closes a running Lumivue
};

extern InstallerState* installerState;
// Set once the run is ending; read by the message loop (UI thread only).
extern int quitting;

// Allocates the zero-filled state; returns 0 when the heap refuses.
int AllocateInstallerState(HINSTANCE instance);
// Frees the state once nothing can reach it any more (after the message loop).
void ReleaseInstallerState();

// What a run of the engine works from: the state's plan and record.
RunSetup InstallerRunSetup();

// Ends the message loop with the state's exit code.
int QuitInstaller();
