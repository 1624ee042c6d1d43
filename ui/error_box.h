// The error box.
#pragma once
#include <windows.h>

struct Failure;

// /S: no box at all; what a box would say goes to the diagnostic log instead. Set once
// at start-up.
void SetSilentRun(int silent);
int IsSilentRun();

// Shows "Error: " + the formatted message, a line break and the system's text for
// the calling thread's last error code, in a box captioned "Error"; the diagnostic log
// gets the same. In a silent run only the log does. Returns 1.
int ShowError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The same for a failure reported from below, with its own error code.
int ShowFailure(const Failure& failure);
