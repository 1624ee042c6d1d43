// The uninstall run of uninstall mode: the install log beside the executable is
// replayed, the log and the pack's registry entries are deleted, and the
// self-removal script is started. Files that cannot be removed (held open by the
// host application, say) stay listed in the log, and the uninstaller and its entry
// stay, for a later run to retry.
#pragma once

// UninstallFromLog's result when some listed files could not be removed.
enum { UNINSTALL_FILES_LEFT = 2 };

// Removes the pack, tells the user (that it is gone, or that some files are left and
// how to retry), then ends the program through QuitInstaller. When nothing could be
// removed (no log) only the error box is shown. Returns 1.
int RunUninstall();

// Uninstalls from the folder of the running executable. Returns 1; UNINSTALL_FILES_LEFT
// when files could not be removed (the log then lists just those, and the registry
// entries and the uninstaller stay: no script is started); or 0 after the error box
// when the log cannot be opened (nothing changed).
int UninstallFromLog();

// The same for the executable at modulePath (changed in place): installFolder becomes
// its folder. A folder too long for installFolder is refused like a missing log.
int UninstallBesideModule(char* modulePath);
