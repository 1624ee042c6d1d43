// The uninstall run of uninstall mode: the install's logs are replayed (the entry's
// uninstaller reads its own log alone; one in the pack folder reads the pack's and the
// entry's), the pack's registry entries deleted, then the entry's files and the logs,
// last, and the self-removal script started. Files that cannot be removed (held open by
// the host application, say) stay listed in their log, and the uninstaller and its entry
// stay, for a later run to retry. Nothing here shows a box: the caller tells the user.
#pragma once

struct Failure;
struct InstallRecord;

enum UninstallOutcome {
    UNINSTALL_NO_LOG = 0,      // the log could not be read: nothing was changed
    UNINSTALL_DONE = 1,
    UNINSTALL_FILES_LEFT = 2,  // some listed files could not be removed
};

// Uninstalls the record's pack, starting with the log beside the running program, which
// must be there. Returns its outcome. failure->box is set when the user must be told at
// once: that log could not be opened (UNINSTALL_NO_LOG), or the self-removal script
// could not be written (the pack is gone all the same).
int UninstallFromLog(const InstallRecord& record, Failure* failure);
// The exit code that tells the outcome.
int UninstallExitCode(int outcome);

// The same on a thread of its own, for a window that shows how far it is (on this
// thread when none can be made). Call once; the record must stay until it has ended.
void StartUninstallThread(const InstallRecord& record);
// The lines of the logs done with so far, and how many they hold.
void GetUninstallProgress(int* linesDone, int* lineCount);
// 1 once the thread's uninstall has ended, with its outcome and failure; 0 before.
int GetUninstallResult(int* outcome, Failure* failure);
