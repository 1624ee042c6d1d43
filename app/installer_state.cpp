#include "app/installer_state.h"

#include <stdlib.h>

#include <new>

#include "base/exit_codes.h"

InstallerState* installerState;
int quitting;

int AllocateInstallerState(HINSTANCE instance)
{
    // Placed in memory of its own: the library's operator new would bring in the whole
    // of its exception handling.
    void* memory = calloc(1, sizeof(InstallerState));
    if (!memory)
        return 0;
    installerState = new (memory) InstallerState();
    installerState->instance = instance;
    installerState->exitCode = EXIT_USER_CANCELLED;
    return 1;
}

void ReleaseInstallerState()
{
    if (installerState) {
        FreeSealList(&installerState->seal);
        installerState->~InstallerState();
        free(installerState);
    }
    installerState = nullptr;
}

RunSetup InstallerRunSetup()
{
    InstallerState* state = installerState;
    return RunSetup{&state->copyPlan, &state->record, &state->seal};
}

int QuitInstaller()
{
    quitting = 1;
    // The state stays: handlers still queued reach it, and a worker that may still be
    // running walks its plan. The program entry releases it after the loop has ended.
    PostQuitMessage(installerState ? installerState->exitCode : EXIT_USER_CANCELLED);
    return 1;
}
