/*
 * Formats a failure's text into its fixed buffer and sets error and box; exitCode is left
 * untouched.
 */
#include "base/failure.h"

#include "base/text.h"

int Fail(Failure* failure, unsigned long error, int box, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatTextV(failure->text, sizeof failure->text, format, args);
    va_end(args);
    failure->error = error;
    failure->box = box;
    return 0;
}
