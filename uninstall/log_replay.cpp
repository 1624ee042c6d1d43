#include "uninstall/log_replay.h"

#include <windows.h>
#include <string.h>

#include "base/code_page.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/host_probe.h"
#include "record/install_record.h"
#include "record/log_file.h"

// When full (a full path) lies directly inside the shared effect folders or the
// "styles" folder of an installation the probe found: 1, with the folder the program
// trusts above it (the common application data folder, or the installation's folder)
// in root. 0 otherwise.
static int TrustedRoot(const char* full, const InstallRecord& record, char* root)
{
    if (ParentFolderIs(full, record.sharedStyles) || ParentFolderIs(full, record.sharedTransitions))
        return CopyText(root, PATH_SIZE, record.commonData);
    for (int i = 0; i < MAX_HOST_INSTALLATIONS && hostInstallations[i].sku; ++i) {
        char styles[PATH_SIZE], fullStyles[PATH_SIZE];
        if (!FormatText(styles, sizeof styles, "%sstyles", hostInstallations[i].path))
            continue;
        DWORD length = GetFullPathNameA(styles, sizeof fullStyles, fullStyles, nullptr);
        if (length > 0 && length < sizeof fullStyles && ParentFolderIs(full, fullStyles))
            return FormatText(root, PATH_SIZE, "%.*s", static_cast<int>(length - 7), fullStyles);
    }
    return 0;
}

// Deletes the file (or removes the folder when empty), in a folder held from its trusted
// root. Returns 1 when a file is still there afterwards (in use, or protected), or when
// the path is itself a link to a folder: that is passed over. A file that is gone costs
// one call.
static int RemoveLoggedPath(const char* path)
{
    if (DeleteFileA(path))
        return 0;
    const DWORD error = GetLastError();
    const int gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    const DWORD attributes = gone ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        Trace("%s is a link, passed over: %s", path, path);
        return 1;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        Trace("FOLDER: %s", path);
        if (!RemoveDirectoryA(path))
            Trace("ERROR: could not remove folder");
        return 0;  // a folder that keeps other files is no failure
    }
    return 1;
}

// 1 when full is a log of the install, or the uninstaller beside it.
static int IsOwnFile(const char* full, const InstallRecord& record)
{
    const char* const folders[] = {record.packFolder, record.entryFolder, record.legacyFolder};
    const char* const logs[] = {record.packLog, record.entryLog, record.legacyLog};
    char uninstaller[PATH_SIZE];
    for (int i = 0; i < 3; ++i) {
        if ((logs[i][0] && SameFullPath(full, logs[i])) ||
            (folders[i][0] && FormatText(uninstaller, sizeof uninstaller, "%s\\" UNINSTALLER_NAME, folders[i]) &&
             SameFullPath(full, uninstaller)))
            return 1;
    }
    return 0;
}

// The folder a line's file lies in, with those above it up to the folder it is trusted
// from, held while the file is removed; lines of one folder share the hold.
struct ParentHold {
    FolderHold folders;
    char parent[PATH_SIZE];
    int held;     // folders holds it, with those above it
    int missing;  // the folder, or one above it, is not there (nor, then, its files)
};

// Holds the folder of full below root. Returns 1 when it is held, or missing (then so is
// the file); 0 with the part that is a link in link.
static int HoldParent(ParentHold* hold, const char* root, const char* full, char* link, size_t linkSize)
{
    char parent[PATH_SIZE];
    const char* slash = strrchr(full, '\\');
    link[0] = '\0';
    if (!slash || !FormatText(parent, sizeof parent, "%.*s", static_cast<int>(slash - full), full))
        return 1;
    if (hold->parent[0] && SameFullPath(parent, hold->parent))
        return 1;
    hold->folders.Release();
    hold->parent[0] = '\0';
    hold->held = hold->folders.Hold(root, parent, link, linkSize);
    const DWORD error = GetLastError();
    if (!hold->held && link[0])
        return 0;
    hold->missing = !hold->held && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
    CopyText(hold->parent, sizeof hold->parent, parent);
    return 1;
}

// Acts on one line. Returns 1 when it named a file that could not be removed, or that
// lies beyond a link: both stay listed.
static int ReplayLine(const char* line, const ReplayScope& scope, ParentHold* hold, int* acted)
{
    char path[PATH_SIZE], full[PATH_SIZE], root[PATH_SIZE];
    DWORD length = 0;
    if (InstallLogLinePath(line, scope.folder, path, sizeof path))
        length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full || !PathFitsSystem(full)) {
        Trace("Passed over: %s", line);
        return 0;
    }
    if (line[0] != '*')
        CopyText(root, sizeof root, scope.folder);
    else if (!TrustedRoot(full, *scope.record, root)) {
        Trace("Outside the effect folders, passed over: %s", path);
        return 0;
    }
    if (IsOwnFile(full, *scope.record)) {
        Trace("The uninstaller's own file, passed over: %s", path);
        return 0;
    }
    // The folders above it are held (or checked, where they could not be); the file is
    // checked itself, once.
    char link[PATH_SIZE];
    if (!HoldParent(hold, root, full, link, sizeof link) ||
        (!hold->held && !hold->missing && !LinkFreeBelow(root, full, link, sizeof link))) {
        Trace("%s is a link, passed over: %s", link, path);
        return 1;
    }
    if (scope.otherVolumes && PathListHas(scope.otherVolumes, full)) {
        Trace("Another volume still lists it, kept: %s", path);
        return 0;
    }
    ++*acted;
    return hold->missing ? 0 : RemoveLoggedPath(full);
}

int ReplayInstallLog(FILE* log, const ReplayScope& scope, PathList* remaining, int* left)
{
    int acted = 0;
    *left = 0;
    LoggedLine line;
    ParentHold hold;
    hold.parent[0] = '\0';
    hold.held = hold.missing = 0;
    while (NextLoggedLine(log, &line)) {
        if (ReplayLine(line.text, scope, &hold, &acted)) {
            ++*left;
            // Kept as the log holds it, in whatever code page that is.
            if (remaining && !AddToPathList(remaining, line.bytes))
                remaining = nullptr;  // *left now tells more lines than the list holds
        }
        if (scope.linesRead)
            scope.linesRead->fetch_add(1, std::memory_order_relaxed);
    }
    return acted;
}
