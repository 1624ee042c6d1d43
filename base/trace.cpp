#include "base/trace.h"

#include <windows.h>
#include <stdarg.h>
#include <string.h>

#include "base/safe_file.h"
#include "base/text.h"

static HANDLE diagnosticLog = INVALID_HANDLE_VALUE;

int OpenDiagnosticLog(const char* path)
{
    // Appends only: runs of several deployments stay side by side. It may lie where a
    // user can write (the temporary folder): a link, or a second name of another file,
    // would have this program's lines appended to whatever it stands for.
    diagnosticLog = OpenWithoutLink(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL);
    return diagnosticLog != INVALID_HANDLE_VALUE;
}

int StartDiagnosticLog(const char* path, int silent, const char* heading)
{
    if (path[0] && OpenDiagnosticLog(path))
        return Trace("%s", heading);
    // A log asked for but not to be had goes where a silent run's goes, saying why.
    const DWORD error = GetLastError();
    char folder[PATH_SIZE], defaultPath[PATH_SIZE];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if ((!silent && !path[0]) || length == 0 || length >= sizeof folder ||
        !FormatText(defaultPath, sizeof defaultPath, "%sLumivueEffectsPack.log", folder) ||
        !OpenDiagnosticLog(defaultPath))
        return 0;
    Trace("%s", heading);
    if (path[0]) {
        char what[PATH_SIZE + 64];
        FormatText(what, sizeof what, "The log %s could not be opened, so it is written here", path);
        TraceError(what, error);
    }
    return 1;
}

int Trace(const char* format, ...)
{
    if (diagnosticLog == INVALID_HANDLE_VALUE)
        return 1;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char line[2048];
    FormatText(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u.%03u  ", now.wYear, now.wMonth, now.wDay, now.wHour,
               now.wMinute, now.wSecond, now.wMilliseconds);
    size_t used = strlen(line);
    va_list args;
    va_start(args, format);
    FormatTextV(line + used, sizeof line - used - 2, format, args);
    va_end(args);
    AppendText(line, sizeof line, "\r\n");
    DWORD written;
    WriteFile(diagnosticLog, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
    return 1;
}

void TraceError(const char* what, unsigned long code)
{
    char system[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), system, sizeof system, nullptr);
    TrimLineEnd(system);
    Trace("%s: error %lu: %s", what, code, system);
}
