#include "uninstall/log_reader.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include "base/code_page.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/effect_folders.h"
#include "hosts/host_probe.h"
#include "uninstall/log_line.h"

// The folders a "*" line may reach into: those this program writes effects to, and
// the folder the shared ones lie in.
struct EffectFolders {
    char common[MAX_PATH];
    char styles[MAX_PATH];
    char transitions[MAX_PATH];
};

// When full (a full path) lies directly inside the shared effect folders or the
// "styles" folder of an installation the probe found: 1, with the folder the program
// trusts above it (the common application data folder, or the installation's folder)
// in root. 0 otherwise.
static int TrustedRoot(const char* full, const EffectFolders& shared, char* root)
{
    if (ParentFolderIs(full, shared.styles) || ParentFolderIs(full, shared.transitions))
        return CopyText(root, MAX_PATH, shared.common);
    for (int i = 0; i < MAX_HOST_INSTALLATIONS && hostInstallations[i].sku; ++i) {
        char styles[MAX_PATH], fullStyles[MAX_PATH];
        if (!FormatText(styles, sizeof styles, "%sstyles", hostInstallations[i].path))
            continue;
        DWORD length = GetFullPathNameA(styles, sizeof fullStyles, fullStyles, nullptr);
        if (length > 0 && length < sizeof fullStyles && ParentFolderIs(full, fullStyles))
            return FormatText(root, MAX_PATH, "%.*s", static_cast<int>(length - 7), fullStyles);
    }
    return 0;
}

// Deletes the file (or removes the folder when empty). Returns 1 when a file is
// still there afterwards: in use, or protected.
static int RemoveLoggedPath(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Trace("FOLDER: %s", path);
        if (!RemoveDirectoryA(path))
            Trace("ERROR: could not remove folder");
        return 0;  // a folder that keeps other files is no failure
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || DeleteFileA(path))
        return 0;
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// 1 when full is the uninstaller's own file, or its log, in one of the guards' folders.
static int IsOwnFile(const char* full, const ReplayGuards& guards)
{
    static const char* const OWN_FILES[] = {"uninstall.exe", "install.log"};
    char own[MAX_PATH];
    for (const char* folder : guards.ownFolders) {
        for (const char* name : OWN_FILES) {
            if (folder && folder[0] && FormatText(own, sizeof own, "%s\\%s", folder, name) && SameFullPath(full, own))
                return 1;
        }
    }
    return 0;
}

// Acts on one complete line. Returns 1 when it named a file that could not be removed,
// or that lies beyond a link: both stay listed.
static int ReplayLine(const char* line, const char* installFolder, const EffectFolders& shared,
                      const ReplayGuards& guards, int* acted)
{
    char path[1024], full[MAX_PATH], root[MAX_PATH];
    DWORD length = 0;
    if (InstallLogLinePath(line, installFolder, path, sizeof path))
        length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) {
        Trace("Passed over: %s", line);
        return 0;
    }
    if (line[0] != '*')
        CopyText(root, sizeof root, installFolder);
    else if (!TrustedRoot(full, shared, root)) {
        Trace("Outside the effect folders, passed over: %s", path);
        return 0;
    }
    if (IsOwnFile(full, guards)) {
        Trace("The uninstaller's own file, passed over: %s", path);
        return 0;
    }
    char link[MAX_PATH];
    if (!LinkFreeBelow(root, full, link, sizeof link)) {
        Trace("%s is a link, passed over: %s", link, path);
        return 1;
    }
    if (guards.otherVolumes && PathListHas(guards.otherVolumes, full)) {
        Trace("Another volume still lists it, kept: %s", path);
        return 0;
    }
    ++*acted;
    return RemoveLoggedPath(full);
}

int ReplayInstallLog(FILE* log, const char* installFolder, const ReplayGuards& guards, PathList* remaining,
                     int* left)
{
    EffectFolders shared;
    GetCommonDataFolder(shared.common);
    GetEffectDataFolder("Styles", shared.styles);
    GetEffectDataFolder("Transitions", shared.transitions);
    char line[1024];
    size_t length = 0;
    int passOver = 0;  // the line is too long, or holds a NUL: nothing this program wrote
    int acted = 0;
    *left = 0;
    for (;;) {
        int c = fgetc(log);  // an int: the byte 0xFF is a character, not the end
        if (c == EOF)
            break;
        if (c != '\n') {
            if (c == '\0' || length + 1 >= sizeof line)
                passOver = 1;  // the rest of this line is passed over with it
            else
                line[length++] = static_cast<char>(c);
            continue;
        }
        if (length > 0 && line[length - 1] == '\r')
            --length;
        line[length] = '\0';
        // Written in UTF-8, or by earlier copies of this program in the machine's code page.
        // A line kept is kept as it was.
        char text[3 * sizeof line];
        DecodeFileText(line, length, text, sizeof text);
        if (!passOver && ReplayLine(text, installFolder, shared, guards, &acted)) {
            ++*left;
            if (remaining && !AddToPathList(remaining, line))
                remaining = nullptr;  // *left now tells more lines than the list holds
        }
        length = 0;
        passOver = 0;
    }
    return acted;
}

int CollectListedFiles(const char* logPath, PathList* files)
{
    const char* slash = strrchr(logPath, '\\');
    char folder[MAX_PATH];
    if (!slash || !FormatText(folder, sizeof folder, "%.*s", static_cast<int>(slash - logPath), logPath) ||
        !LinkFreeBelow(folder, logPath))
        return 0;
    ScopedFile log(OpenStreamWithoutLink(logPath, "rb", OPEN_EXISTING));
    char line[1024], text[3 * sizeof line], full[MAX_PATH];
    while (log.Valid() && fgets(line, sizeof line, log.Get())) {
        TrimLineEnd(line);
        DecodeFileText(line, strlen(line), text, sizeof text);
        DWORD length = text[0] == '*' ? GetFullPathNameA(text + 1, sizeof full, full, nullptr) : 0;
        if (length > 0 && length < sizeof full && !AddToPathList(files, full))
            return 0;
    }
    return log.Valid();
}

static int ComparePaths(const void* a, const void* b)
{
    return _stricmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

unsigned long long ListedBytes(const char* logPath)
{
    PathList files = {};
    CollectListedFiles(logPath, &files);
    // Sorted, so that a file listed again (by a repair) is counted once.
    const char** paths = static_cast<const char**>(malloc(files.count * sizeof *paths + 1));
    unsigned long long bytes = 0;
    for (size_t i = 0; paths && i < files.count; ++i)
        paths[i] = PathListAt(&files, i);
    if (paths)
        qsort(paths, files.count, sizeof *paths, ComparePaths);
    for (size_t i = 0; paths && i < files.count; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if ((i == 0 || _stricmp(paths[i - 1], paths[i]) != 0) &&
            GetFileAttributesExA(paths[i], GetFileExInfoStandard, &data))
            bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    free(paths);
    ClearPathList(&files);
    return bytes;
}
