#include "ui/error_box.h"

#include <windows.h>
#include <shellapi.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/text.h"

static const size_t kErrorTextSize = 8192;

int ShowError(const char* format, ...)
{
    // Read first: everything below may change it.
    DWORD code = GetLastError();
    char* systemText = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<char*>(&systemText), 0, nullptr);

    char* text = static_cast<char*>(malloc(kErrorTextSize));
    if (!text) {
        if (systemText)
            LocalFree(systemText);
        return 1;
    }
    CopyText(text, kErrorTextSize, "Error: ");
    size_t used = strlen(text);
    va_list args;
    va_start(args, format);
    FormatTextV(text + used, kErrorTextSize - used, format, args);
    va_end(args);
    TraceError(text, code);
    if (silentRun) {
        // No box in a silent run: nobody would answer it. The log has the text.
        if (systemText)
            LocalFree(systemText);
        free(text);
        return 1;
    }
    AppendText(text, kErrorTextSize, "\n");
    // A code the system has no text for leaves the second line empty.
    if (systemText) {
        AppendText(text, kErrorTextSize, systemText);
        LocalFree(systemText);
    }

    MessageBoxA(nullptr, text, "Error", MB_ICONERROR);
    free(text);
    return 1;
}

int OpenHelp(const char* path)
{
    Trace("Trying to open %s", path);
    HWND owner = installerState ? installerState->mainWindow : nullptr;
    ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_SHOW);
    return 1;
}
