#include "base/system_library.h"

#include "base/text.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

int RestrictLibrarySearch()
{
    // Looked up: Windows 7 has it only with its update KB2533623.
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFunction)(DWORD);
    SetDefaultDllDirectoriesFunction setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        LoadedFunction("kernel32.dll", "SetDefaultDllDirectories"));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return 1;
    // At least the current folder goes; the libraries are loaded by full path.
    SetDllDirectoryA("");
    return 0;
}

HMODULE LoadSystemLibrary(const char* name)
{
    char folder[MAX_PATH], path[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder || !FormatText(path, sizeof path, "%s\\%s", folder, name))
        return nullptr;
    return LoadLibraryA(path);
}

void* LoadedFunction(const char* library, const char* name)
{
    HMODULE module = GetModuleHandleA(library);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}
