#include "uninstall/uninstall_run.h"

#include "app/installer_state.h"

int RunUninstall()
{
    // Replaying the install log is not written yet; the run only ends the program.
    QuitInstaller();
    return 1;
}
