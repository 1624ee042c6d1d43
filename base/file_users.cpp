/*
 * Tells whether another program holds a file open, and names the programs that do. FileInUse opens
 * the file for deletion with full sharing, so only a sharing violation counts as in use.
 * NameFileUsers loads the Restart Manager at run time and registers the one path in a new session.
 * It appends each listed process to text, then ends the session and frees the library.
 */
#include "base/file_users.h"

#include <windows.h>
#include <restartmanager.h>

#include "base/code_page.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/trace.h"

// The Restart Manager's functions are looked up by name, so its library is loaded only when a
// file's users are asked for.
typedef DWORD(WINAPI* StartSessionFunction)(DWORD*, DWORD, WCHAR[]);
typedef DWORD(WINAPI* RegisterResourcesFunction)(DWORD, UINT, LPCWSTR[], UINT, RM_UNIQUE_PROCESS[], UINT,
                                                 LPCWSTR[]);
typedef DWORD(WINAPI* GetListFunction)(DWORD, UINT*, UINT*, RM_PROCESS_INFO[], LPDWORD);
typedef DWORD(WINAPI* EndSessionFunction)(DWORD);

int FileInUse(const char* path)
{
    HANDLE file = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    // Any other failure, such as a missing file or access denied, is reported as not in use.
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

void NameFileUsers(const char* path, char* text, size_t size)
{
    if (size == 0)
        return;
    text[0] = '\0';
    // Not one of the libraries Windows always loads from its own folder: by full path.
    HMODULE library = LoadSystemLibrary("rstrtmgr.dll");
    if (!library) {
        TraceError("Who uses the file cannot be asked", GetLastError());
        return;
    }
    auto startSession = LibraryFunction<StartSessionFunction>(library, "RmStartSession");
    auto registerResources = LibraryFunction<RegisterResourcesFunction>(library, "RmRegisterResources");
    auto getList = LibraryFunction<GetListFunction>(library, "RmGetList");
    auto endSession = LibraryFunction<EndSessionFunction>(library, "RmEndSession");
    wchar_t widePath[MAX_PATH];
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    // The path must convert to UTF-16 exactly within MAX_PATH characters; otherwise nothing is
    // asked and text stays empty.
    if (startSession && registerResources && getList && endSession &&
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, widePath, MAX_PATH) &&
        startSession(&session, 0, key) == ERROR_SUCCESS) {
        LPCWSTR files[] = {widePath};
        static RM_PROCESS_INFO users[8];  // large: kept off the stack
        UINT needed = 0, count = sizeof users / sizeof users[0];
        DWORD reasons = 0;
        if (registerResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
            getList(session, &needed, &count, users, &reasons) == ERROR_SUCCESS) {
            // The loop is bounded by both the count returned and the array's eight entries. The
            // first user gets " by " and later ones ", ", for example " by A (process 12), B
            // (process 40)".
            for (UINT i = 0; i < count && i < sizeof users / sizeof users[0]; ++i) {
                char name[3 * CCH_RM_MAX_APP_NAME + 1], user[sizeof name + 48];
                NameFromWide(users[i].strAppName, name, sizeof name);
                FormatText(user, sizeof user, "%s%s (process %lu)", i ? ", " : " by ", name,
                           users[i].Process.dwProcessId);
                AppendText(text, size, user);
            }
        }
        endSession(session);
    }
    FreeLibrary(library);
}
