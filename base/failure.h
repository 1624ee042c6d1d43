// How the engine and the uninstaller tell their caller that something failed: the text
// for the user and the Windows error behind it. The caller shows it (on a page, in a
// box) or logs it; nothing below the top of the program shows a box.
#pragma once
#include <stdarg.h>

enum { FAILURE_TEXT_SIZE = 1024 };

struct Failure {
    char text[FAILURE_TEXT_SIZE];  // empty when nothing failed
    unsigned long error;           // the Windows error code; 0 when none is known
    int box;                       // 1 when the user must also be told at once, in an error box
    int exitCode;                  // what the program ends with when this ends its run; 0: 1603, failed
};

// Fills failure with the formatted text (cut to fit), error and box. Returns 0, the
// result of the failed operation, so that a caller can write return Fail(...).
int Fail(Failure* failure, unsigned long error, int box, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
