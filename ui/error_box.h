// The error box and the help launch.
#pragma once

// Shows "Error: " + the formatted message, a line break and the system's text for
// the calling thread's last error code, in a box captioned "Error"; the diagnostic log
// gets the same. In a silent run only the log does. Returns 1.
int ShowError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Opens the document with the shell's "open" verb; failures are not reported.
int OpenHelp(const char* path);
