// A library that someone could put beside setup.exe under the name of one that the
// program loads. Loaded, it leaves a file beside itself, for the test to find.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(instance, path, MAX_PATH - 32);
    char* slash = length ? strrchr(path, '\\') : nullptr;
    if (slash) {
        lstrcpyA(slash + 1, "planted library was loaded");
        HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (marker != INVALID_HANDLE_VALUE)
            CloseHandle(marker);
    }
    return TRUE;
}
