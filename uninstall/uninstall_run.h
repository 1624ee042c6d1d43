// The uninstall run of uninstall mode: the install log beside the executable is
// replayed, the log and the pack's registry entries are deleted, and the
// self-removal script is started. Files that cannot be removed (held open by the
// host application, say) stay listed in the log, and the uninstaller and its entry
// stay, for a later run to retry. Nothing here shows a box: the caller tells the user.
#pragma once

struct Failure;

enum UninstallOutcome {
    UNINSTALL_NO_LOG = 0,      // the log could not be read: nothing was changed
    UNINSTALL_DONE = 1,
    UNINSTALL_FILES_LEFT = 2,  // some listed files could not be removed
};

// Uninstalls the pack programName - volumeName from the folder of the running
// executable. Returns its outcome. failure->box is set when the user must be told at
// once: the log could not be opened (UNINSTALL_NO_LOG), or the self-removal script
// could not be written (the pack is gone all the same).
int UninstallFromLog(const char* programName, const char* volumeName, Failure* failure);

// The same for the executable at modulePath (changed in place). A folder too long for
// MAX_PATH is refused like a missing log.
int UninstallBesideModule(char* modulePath, const char* programName, const char* volumeName, Failure* failure);
