// The diagnostic log: with /log=PATH, or in a silent run, every Trace line goes to a
// file with its time, written through at once so that a killed run still leaves it.
// Without one, Trace writes nothing.
#pragma once

// Opens path for appending (created when missing), never through a link nor as a second
// name of another file. Returns 0 when it cannot be opened; Trace then writes nothing.
int OpenDiagnosticLog(const char* path);
// The run's log: path when given (/log), else for a silent run
// "LumivueEffectsPack.log" in the user's temporary folder, else none. A path that cannot
// be opened falls back to that temporary log, which then says why. Each run's lines
// begin with heading (the program and its version). Returns 1 when a log is open.
int StartDiagnosticLog(const char* path, int silent, const char* heading);

// One line of the log: the formatted text after the date and time. Returns 1. Safe
// from any thread: each line is one append.
int Trace(const char* format, ...);

// Traces what failed, with the Windows error code and the system's text for it.
void TraceError(const char* what, unsigned long code);
