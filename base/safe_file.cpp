#include "base/safe_file.h"

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>
#include <sddl.h>
#include <string.h>

#include "base/scoped.h"
#include "base/text.h"

static int IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

static int Refuse(const char* part, char* link, size_t linkSize)
{
    if (link && linkSize > 0)
        CopyText(link, linkSize, part);
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return 0;
}

int LinkFreeBelow(const char* root, const char* path, char* link, size_t linkSize)
{
    const size_t rootLength = strlen(root);
    char part[MAX_PATH];
    if (rootLength == 0 || strlen(path) >= sizeof part || _strnicmp(path, root, rootLength) != 0 ||
        (path[rootLength] != '\0' && path[rootLength] != '\\' && root[rootLength - 1] != '\\'))
        return Refuse(path, link, linkSize);
    CopyText(part, sizeof part, path);
    const size_t length = strlen(path);
    // Each part below root in turn, from the top: a missing one ends the walk.
    for (size_t i = rootLength + 1; i <= length; ++i) {
        if (path[i] != '\\' && path[i] != '\0')
            continue;
        part[i] = '\0';
        DWORD attributes = GetFileAttributesA(part);
        if (IsLink(attributes))
            return Refuse(part, link, linkSize);
        part[i] = path[i];
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break;
    }
    return 1;
}

HANDLE OpenWithoutLink(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    HANDLE file = CreateFileA(path, access | FILE_READ_ATTRIBUTES, share, nullptr, disposition,
                              flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    // The basic information alone: the whole of it asks for the volume's too, slow on some systems.
    FILE_BASIC_INFO information;
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &information, sizeof information) &&
        !IsLink(information.FileAttributes))
        return file;
    CloseHandle(file);
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return INVALID_HANDLE_VALUE;
}

FILE* OpenStreamWithoutLink(const char* path, const char* mode, DWORD disposition)
{
    const int reading = mode[0] == 'r';
    const DWORD access = reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE file = OpenWithoutLink(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, disposition);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    int flags = strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
    flags |= reading ? _O_RDONLY : mode[0] == 'a' ? _O_APPEND : 0;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (descriptor == -1) {
        CloseHandle(file);
        return nullptr;
    }
    FILE* stream = _fdopen(descriptor, mode);
    if (!stream)
        _close(descriptor);
    return stream;
}

int RandomBytes(void* out, size_t size)
{
    return RtlGenRandom(out, static_cast<ULONG>(size)) != FALSE;
}

// Administrators and SYSTEM may do anything, users read and run; nothing is inherited
// from above, and folders and files made inside inherit the same.
static const char PROTECTED_RIGHTS[] = "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

// 1 when an administrator or SYSTEM owns the folder.
static int OwnedByAdministrators(const char* folder)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return 0;
    ScopedLocal held(descriptor);  // owner points into it
    return IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsWellKnownSid(owner, WinLocalSystemSid);
}

// Administrators take the folder over (the privilege lets them, whatever its rights say),
// then, as its owners, give it the protected rights.
static int TakeOver(char* folder, PSECURITY_DESCRIPTOR rights)
{
    HANDLE opened;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &opened)) {
        ScopedHandle token(opened);
        TOKEN_PRIVILEGES privilege = {1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
        if (LookupPrivilegeValueA(nullptr, SE_TAKE_OWNERSHIP_NAME, &privilege.Privileges[0].Luid))
            AdjustTokenPrivileges(token.Get(), FALSE, &privilege, 0, nullptr, nullptr);
    }
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL present, defaulted;
    GetSecurityDescriptorOwner(rights, &owner, &defaulted);
    GetSecurityDescriptorDacl(rights, &present, &dacl, &defaulted);
    DWORD error = SetNamedSecurityInfoA(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, owner, nullptr, nullptr,
                                        nullptr);
    if (error == ERROR_SUCCESS)
        error = SetNamedSecurityInfoA(folder, SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                      nullptr, dacl, nullptr);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

int MakeFolders(const char* root, const char* path, int protect)
{
    if (!LinkFreeBelow(root, path))
        return 0;
    PSECURITY_DESCRIPTOR rights = nullptr;
    if (protect &&
        !ConvertStringSecurityDescriptorToSecurityDescriptorA(PROTECTED_RIGHTS, SDDL_REVISION_1, &rights, nullptr))
        return 0;
    SECURITY_ATTRIBUTES newFolder = {sizeof newFolder, rights, FALSE};
    char part[MAX_PATH];
    CopyText(part, sizeof part, path);
    const size_t length = strlen(part);
    int madeSoFar = 1;
    // Each part below root in turn, from the top.
    for (size_t i = strlen(root) + 1; i <= length && madeSoFar; ++i) {
        if (path[i] != '\\' && path[i] != '\0')
            continue;
        part[i] = '\0';
        DWORD attributes = GetFileAttributesA(part);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            madeSoFar = CreateDirectoryA(part, &newFolder);
        else if (IsLink(attributes) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            madeSoFar = Refuse(part, nullptr, 0);
        else if (protect && !OwnedByAdministrators(part))
            madeSoFar = TakeOver(part, rights);
        part[i] = path[i];
    }
    DWORD error = GetLastError();
    LocalFree(rights);
    SetLastError(error);
    // Checked again: a link swapped in while the folders were made is refused too.
    const DWORD made = GetFileAttributesA(path);
    return madeSoFar && made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY) &&
           LinkFreeBelow(root, path);
}
