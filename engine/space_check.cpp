#include "engine/space_check.h"

#include <windows.h>
#include <string.h>

#include "base/safe_file.h"
#include "base/text.h"
#include "base/trace.h"

namespace {
struct VolumeNeed {
    char root[PATH_SIZE];
    unsigned long long bytes;
};
}  // namespace

// Cuts path to its parent folder: "C:\x" to "C:\", "\\server\share\x" to
// "\\server\share". Returns 0 when there is none.
static int CutToParent(char* path)
{
    char* cut = strrchr(path, '\\');
    if (!cut || cut <= path + 1)  // nothing left, or "\\server" of a network path
        return 0;
    // "C:\x" climbs to "C:\", not to "C:" (the current folder of drive C).
    if (cut[-1] == ':') {
        if (cut[1] == '\0')
            return 0;
        cut[1] = '\0';
    } else {
        *cut = '\0';
    }
    return 1;
}

// The volume that folder will be on: that of its nearest existing ancestor, since a
// calculation creates no folders. On a drive, that ancestor is held from the drive's root
// down, no part of it a link, while its volume is looked up: any user may put links
// below the common data folder and take them away at any moment, and one that went while
// the system climbed the path has made the lookup fail badly (Wine read before its
// buffer). A link (or a mounted folder) on the way counts with the folder above it; the
// copy refuses it anyway. Returns 0 when no ancestor exists.
static int VolumeOf(const char* folder, char* root)
{
    char path[PATH_SIZE], link[PATH_SIZE];
    if (!CopyText(path, sizeof path, folder))
        return 0;
    char drive[4] = "";
    if (path[0] && path[1] == ':' && path[2] == '\\')
        CopyText(drive, sizeof drive, path);
    FolderHold held;
    while (drive[0] ? !held.Hold(drive, path, link, sizeof link)
                    : GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        held.Release();
        if (drive[0] && GetLastError() == ERROR_CANT_ACCESS_FILE && link[0])
            CopyText(path, sizeof path, link);
        if (!CutToParent(path))
            return 0;
    }
    if (!GetVolumePathNameA(path, root, PATH_SIZE))
        return CopyText(root, PATH_SIZE, path);
    return 1;
}

int FindShortVolume(const SpaceNeeds* needs, char* text, size_t size)
{
    // As many as there are folders to check.
    VolumeNeed volumes[MAX_PLAN_DESTINATIONS];
    size_t volumeCount = 0;
    for (size_t i = 0; i < needs->count; ++i) {
        char root[PATH_SIZE];
        if (!VolumeOf(needs->needs[i].folder, root))
            continue;
        size_t v = 0;
        while (v < volumeCount && !EqualsIgnoringAsciiCase(volumes[v].root, root))
            ++v;
        if (v == volumeCount) {
            if (volumeCount == sizeof volumes / sizeof volumes[0])
                continue;
            CopyText(volumes[v].root, sizeof volumes[v].root, root);
            volumes[v].bytes = 0;
            ++volumeCount;
        }
        volumes[v].bytes += needs->needs[i].bytes;
    }
    for (size_t v = 0; v < volumeCount; ++v) {
        ULARGE_INTEGER available;
        if (!GetDiskFreeSpaceExA(volumes[v].root, &available, nullptr, nullptr)) {
            Trace("Free space of %s unknown", volumes[v].root);
            continue;
        }
        Trace("Space on %s: %I64u needed, %I64u free", volumes[v].root, volumes[v].bytes, available.QuadPart);
        if (available.QuadPart < volumes[v].bytes) {
            FormatSpaceShortText(text, size, volumes[v].root, volumes[v].bytes, available.QuadPart);
            return 1;
        }
    }
    return 0;
}
