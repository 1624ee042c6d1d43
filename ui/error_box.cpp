#include "ui/error_box.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "base/failure.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"

static const size_t ERROR_TEXT_SIZE = 8192;

static int silentRun;

void SetSilentRun(int silent)
{
    silentRun = silent;
}

int IsSilentRun()
{
    return silentRun;
}

// The box (or the log line) for message and the Windows error code.
static int ShowErrorCode(unsigned long code, const char* format, va_list args)
{
    char* systemText = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<char*>(&systemText), 0, nullptr);
    ScopedLocal heldText(systemText);

    char* text = static_cast<char*>(malloc(ERROR_TEXT_SIZE));
    if (!text)
        return 1;
    CopyText(text, ERROR_TEXT_SIZE, "Error: ");
    size_t used = strlen(text);
    FormatTextV(text + used, ERROR_TEXT_SIZE - used, format, args);
    TraceError(text, code);
    // No box in a silent run: nobody would answer it. The log has the text.
    if (!silentRun) {
        AppendText(text, ERROR_TEXT_SIZE, "\n");
        // A code the system has no text for leaves the second line empty.
        if (systemText)
            AppendText(text, ERROR_TEXT_SIZE, systemText);
        MessageBoxA(nullptr, text, "Error", MB_ICONERROR);
    }
    free(text);
    return 1;
}

int ShowError(const char* format, ...)
{
    // Read first: everything below may change it.
    DWORD code = GetLastError();
    va_list args;
    va_start(args, format);
    ShowErrorCode(code, format, args);
    va_end(args);
    return 1;
}

// Through a varargs function: ShowErrorCode takes its text as a format.
static int ShowFailureText(unsigned long code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowErrorCode(code, format, args);
    va_end(args);
    return 1;
}

int ShowFailure(const Failure& failure)
{
    return ShowFailureText(failure.error, "%s", failure.text);
}
