#include "app/installer_state.h"

#include <stdlib.h>

InstallerState* installerState;
int quitting;

int AllocateInstallerState(HINSTANCE instance)
{
    installerState = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
    if (!installerState)
        return 0;
    installerState->instance = instance;
    return 1;
}

void ReleaseInstallerState()
{
    free(installerState);
    installerState = nullptr;
}

RunSetup InstallerRunSetup()
{
    const InstallerState* state = installerState;
    return RunSetup{&state->copyPlan, &state->record};
}

int QuitInstaller()
{
    quitting = 1;
    // The state stays: handlers still queued reach it, and a worker that may still be
    // running walks its plan. The program entry releases it after the loop has ended.
    PostQuitMessage(0);
    return 1;
}
