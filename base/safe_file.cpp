#include "base/safe_file.h"

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>
#include <sddl.h>
#include <stdlib.h>
#include <string.h>

#include "base/code_page.h"
#include "base/scoped.h"
#include "base/text.h"

static int IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A path the system's calls cannot take: no link is named.
static int TooLong(char* link, size_t linkSize)
{
    if (link && linkSize > 0)
        link[0] = '\0';
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
}

static int Refuse(const char* part, char* link, size_t linkSize)
{
    if (link && linkSize > 0)
        CopyText(link, linkSize, part);
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return 0;
}

// The start of a walk from root down to path: path copied to part when it fits the
// system's calls and is root or lies below it. Returns 0 otherwise, as the walk does.
static int StartWalk(const char* root, const char* path, char* part, char* link, size_t linkSize)
{
    const size_t rootLength = strlen(root);
    if (!PathFitsSystem(path) || !CopyText(part, PATH_SIZE, path))
        return TooLong(link, linkSize);
    if (rootLength == 0 || _strnicmp(path, root, rootLength) != 0 ||
        (path[rootLength] != '\0' && path[rootLength] != '\\' && root[rootLength - 1] != '\\'))
        return Refuse(path, link, linkSize);
    return 1;
}

int LinkFreeBelow(const char* root, const char* path, char* link, size_t linkSize)
{
    const size_t rootLength = strlen(root);
    char part[PATH_SIZE];
    if (!StartWalk(root, path, part, link, linkSize))
        return 0;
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
    // The basic and standard information alone: the whole of it asks for the volume's
    // too, slow on some systems. A second name (a hard link) could be any file at all.
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) && !IsLink(basic.FileAttributes) &&
        GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
        standard.NumberOfLinks <= 1)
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

int RandomNameIn(const char* folder, const char* prefix, const char* suffix, char* out, size_t size)
{
    unsigned char random[8];
    if (!RandomBytes(random, sizeof random))
        return 0;
    char digits[2 * sizeof random + 1];
    for (size_t i = 0; i < sizeof random; ++i)
        FormatText(digits + 2 * i, 3, "%02x", random[i]);
    return FormatText(out, size, "%s\\%s%s%s", folder, prefix, digits, suffix) && PathFitsSystem(out);
}

// Administrators and SYSTEM may do anything, users read and run; nothing is inherited
// from above, and folders and files made inside inherit the same.
static const char PROTECTED_RIGHTS[] = "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

// Opens the folder at path once, without following a link, and checks it: its handle
// (what Windows tells), and its path again (Wine shows the handle of a link as its
// target's, a plain folder). Shares no delete: while the handle is open, nobody can
// rename or remove the folder, nor put a link in its place. Data access is asked for so
// that the sharing counts.
static HANDLE OpenHeldFolder(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return INVALID_HANDLE_VALUE;
    HANDLE folder = INVALID_HANDLE_VALUE;
    if (!IsLink(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        folder = CreateFileA(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    FILE_BASIC_INFO information;
    if (folder != INVALID_HANDLE_VALUE &&
        GetFileInformationByHandleEx(folder, FileBasicInfo, &information, sizeof information) &&
        !IsLink(information.FileAttributes) && (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !IsLink(GetFileAttributesA(path)))
        return folder;
    const DWORD error = folder == INVALID_HANDLE_VALUE && !IsLink(attributes) ? GetLastError() : ERROR_CANT_ACCESS_FILE;
    if (folder != INVALID_HANDLE_VALUE)
        CloseHandle(folder);
    SetLastError(IsLink(attributes) || error == ERROR_CANT_ACCESS_FILE ? ERROR_CANT_ACCESS_FILE
                 : folder == INVALID_HANDLE_VALUE && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_DIRECTORY
                                                                                               : error);
    return INVALID_HANDLE_VALUE;
}

// 1 unless the folder open at child lies elsewhere than directly inside the one open at
// parent, as the system resolves both handles. Under Wine, a link put in and taken out
// again between the path's checks leaves a handle to what it pointed to.
static int LiesInside(HANDLE parent, HANDLE child)
{
    char parentPath[PATH_SIZE], childPath[PATH_SIZE];
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD parentLength = GetFinalPathNameByHandleA(parent, parentPath, sizeof parentPath, flags);
    const DWORD childLength = GetFinalPathNameByHandleA(child, childPath, sizeof childPath, flags);
    if (!parentLength || parentLength >= sizeof parentPath || !childLength || childLength >= sizeof childPath)
        return 1;  // not told: the checks by handle and path stand
    if (parentPath[parentLength - 1] == '\\')
        parentPath[parentLength - 1] = '\0';  // a drive's root
    char* slash = strrchr(childPath, '\\');
    if (slash)
        *slash = '\0';
    return slash && EqualsIgnoringAsciiCase(parentPath, childPath);
}

// 1 when an administrator or SYSTEM owns the held folder.
static int OwnedByAdministrators(HANDLE folder)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return 0;
    ScopedLocal held(descriptor);  // owner points into it
    return IsWellKnownSid(owner, WinBuiltinAdministratorsSid) || IsWellKnownSid(owner, WinLocalSystemSid);
}

// Sets one part of the held folder's security through a handle to the same folder, never
// by its path: a link swapped in since the check is never followed.
static DWORD SetHeldSecurity(HANDLE folder, DWORD access, SECURITY_INFORMATION what, PSID owner, PACL dacl)
{
    // Read access too: setting a protected list reads what the folder has.
    ScopedHandle same(ReOpenFile(folder, access | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    if (!same.Valid())
        return GetLastError();
    return SetSecurityInfo(same.Get(), SE_FILE_OBJECT, what, owner, nullptr, dacl, nullptr);
}

// Administrators take the folder over (the privilege lets them, whatever its rights say),
// then, as its owners, give it the protected rights.
static int TakeOver(HANDLE folder, PSECURITY_DESCRIPTOR rights)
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
    DWORD error = SetHeldSecurity(folder, WRITE_OWNER, OWNER_SECURITY_INFORMATION, owner, nullptr);
    if (error == ERROR_SUCCESS)
        error = SetHeldSecurity(folder, WRITE_DAC, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, dacl);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

int FolderHold::Add(HANDLE folder)
{
    if (count_ == capacity_) {
        const size_t capacity = capacity_ ? 2 * capacity_ : 8;
        HANDLE* grown = static_cast<HANDLE*>(realloc(handles_, capacity * sizeof *grown));
        if (!grown) {
            CloseHandle(folder);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        handles_ = grown;
        capacity_ = capacity;
    }
    handles_[count_++] = folder;
    return 1;
}

void FolderHold::Release()
{
    for (size_t i = count_; i-- > 0;)
        CloseHandle(handles_[i]);
    free(handles_);
    handles_ = nullptr;
    count_ = capacity_ = 0;
}

int FolderHold::Walk(const char* root, const char* path, int make, int protect, char* link, size_t linkSize)
{
    size_t rootEnd = strlen(root);
    char part[PATH_SIZE];
    if (!StartWalk(root, path, part, link, linkSize))
        return 0;
    if (rootEnd > 3 && root[rootEnd - 1] == '\\')
        --rootEnd;  // "C:\Host\" is held as "C:\Host"; "C:\" stays
    PSECURITY_DESCRIPTOR made = nullptr;
    if (protect &&
        !ConvertStringSecurityDescriptorToSecurityDescriptorA(PROTECTED_RIGHTS, SDDL_REVISION_1, &made, nullptr))
        return 0;
    ScopedLocal rights(made);
    SECURITY_ATTRIBUTES newFolder = {sizeof newFolder, made, FALSE};
    // The root, then each part below it in turn, from the top.
    const size_t length = strlen(path);
    for (size_t i = rootEnd; i <= length; ++i) {
        if (i > rootEnd && path[i] != '\\' && path[i] != '\0')
            continue;
        if (i > rootEnd && path[i - 1] == '\\')
            continue;  // a separator at the end
        part[i] = '\0';
        if (make && i > rootEnd && GetFileAttributesA(part) == INVALID_FILE_ATTRIBUTES &&
            !CreateDirectoryA(part, &newFolder) && GetLastError() != ERROR_ALREADY_EXISTS)
            return 0;
        HANDLE folder = OpenHeldFolder(part);
        if (folder == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_CANT_ACCESS_FILE ? Refuse(part, link, linkSize) : 0;
        if (i > rootEnd && !LiesInside(handles_[count_ - 1], folder)) {
            CloseHandle(folder);
            return Refuse(part, link, linkSize);
        }
        if (!Add(folder))
            return 0;
        // Any user may make folders in the common application data folder beforehand:
        // those are taken over, through the handle just checked.
        if (protect && i > rootEnd && !OwnedByAdministrators(folder) && !TakeOver(folder, made))
            return 0;
        part[i] = path[i];
    }
    return 1;
}
