// Lumivue while it runs: its processes hold the effects that a copy would replace and an
// uninstall would delete, so neither starts while one runs. A process is Lumivue when
// its image is lumivue.exe in the folder of an installation that the probe found, by
// its full path: a program of that name elsewhere is not.
// Windows' Restart Manager is not asked here: it knows a process by its number and its
// name, and whether that process is Lumivue is the question of its image, asked here of
// every process. What else holds an effect (an indexer, a virus scanner reading it for
// a moment) must not stop an install; one that still holds it when the copy reaches it
// is named there (base/file_users).
#pragma once
#include <stddef.h>

enum { MAX_RUNNING_HOSTS = 32 };

struct RunningHost {
    unsigned long pid;
    char image[1024];  // lumivue.exe's full path, as the probe's table names it
};

struct RunningHosts {
    size_t count;  // of those found; more are passed over
    RunningHost hosts[MAX_RUNNING_HOSTS];
};

// The running Lumivue processes, each once.
void FindRunningHosts(RunningHosts* out);
// 1 when one runs.
int AnyHostRuns();
// Asks each to close, as its user would (WM_CLOSE to each of its top-level windows),
// and waits up to timeoutMs for all of them to end; never ends one by force (a Lumivue
// that asks to save its show is its user's to answer). Returns 1 when none runs any more.
int CloseRunningHosts(const RunningHosts& hosts, unsigned long timeoutMs);
// The same without the wait, for a window that watches them end by itself.
void AskRunningHostsToClose(const RunningHosts& hosts);
// "<image> (process <pid>)" for each, joined by line ends, into text (size bytes).
void NameRunningHosts(const RunningHosts& hosts, char* text, size_t size);
// The same as one line of the diagnostic log: "Lumivue is running: ...".
void TraceRunningHosts(const RunningHosts& hosts);
