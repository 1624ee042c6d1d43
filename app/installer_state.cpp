#include "app/installer_state.h"

#include <stdlib.h>

InstallerState* installerState;
int quitting;
int silentRun;
ATOM windowAtom;
ATOM tabChainAtom;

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

int QuitInstaller()
{
    // A second call before the quit message is taken (Alt+X pressed twice) must not
    // drop the atoms' reference counts twice. The variables keep their values:
    // windows still hold their properties under them until the process ends.
    if (!quitting) {
        GlobalDeleteAtom(windowAtom);
        GlobalDeleteAtom(tabChainAtom);
    }
    quitting = 1;
    // The state stays: handlers still queued, and a worker that may still be running,
    // reach it through installerState. WinMain releases it after the loop has ended.
    PostQuitMessage(0);
    return 1;
}

