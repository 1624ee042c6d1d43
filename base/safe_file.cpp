#include "base/safe_file.h"

#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>
#include <string.h>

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
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information) && !IsLink(information.dwFileAttributes))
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
