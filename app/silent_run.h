// The runs of /S: the wizard's steps, or the uninstall, without a window or a box;
// each returns the exit code that tells its outcome.
#pragma once

// The space calculation with its checks (failure, no host, nothing to install, space),
// then the copy with its log and rollback, as the wizard's pages do them in turn.
int RunSilentInstall();
// The uninstall without its question and boxes; the script still starts.
int RunSilentUninstall();

// For a run that asks nothing (/S, /passive), before it changes anything: 1 when no
// Lumivue runs, or each closed when asked to (/closeapplications); else 0, with the
// processes named in the diagnostic log.
int NoHostRunning();

// The switches and the exit codes: in a box, or in the log of a silent run.
void ShowUsage();
