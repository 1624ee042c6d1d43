// The runs of /S: the wizard's steps, or the uninstall, without a window or a box;
// each returns the exit code that tells its outcome.
#pragma once

// The space calculation with its checks (failure, no host, nothing to install, space),
// then the copy with its log and rollback, as the wizard's pages do them in turn.
int RunSilentInstall();
// The uninstall without its question and boxes; the script still starts.
int RunSilentUninstall();

// The switches and the exit codes: in a box, or in the log of a silent run.
void ShowUsage();
