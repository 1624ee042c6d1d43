// The uninstall run of uninstall mode.
#pragma once

// Removes the pack, then ends the program through QuitInstaller.
int RunUninstall();
