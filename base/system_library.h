// Loading Windows' own libraries. The program runs elevated from a download folder,
// where anyone can put a DLL beside it.
#pragma once
#include <windows.h>

// Libraries are searched for in the system folder alone (where Windows allows it to be
// said; else the current folder is left out). Returns 1 when restricted so.
int RestrictLibrarySearch();
// Loads a library of Windows by its full path in the system folder.
HMODULE LoadSystemLibrary(const char* name);
// A function of a library the program loaded, as the type it has; null where it lacks it.
template <class Function>
Function LibraryFunction(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
// A function of a library the program has loaded already (kernel32.dll, user32.dll), looked
// up at run time; null where this Windows lacks it.
void* LoadedFunction(const char* library, const char* name);
