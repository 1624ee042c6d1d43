#include "engine/install_log.h"

#include <windows.h>
#include <io.h>
#include <stdarg.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "engine/path_list.h"
#include "engine/log_line.h"
#include "engine/worker.h"
#include "hosts/effect_targets.h"
#include "hosts/host_probe.h"
#include "ui/error_box.h"

// A run that ended abruptly (or another tool) may have left the last line without its
// line end; this run's first line must not be joined to it.
static void EndLastLine(const char* path)
{
    HANDLE log = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return;
    char last = '\n';
    DWORD got = 0;
    if (SetFilePointer(log, -1, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
        ReadFile(log, &last, 1, &got, nullptr) && got == 1 && last != '\n') {
        const char* end = last == '\r' ? "\n" : "\r\n";
        DWORD written;
        WriteFile(log, end, static_cast<DWORD>(strlen(end)), &written, nullptr);
    }
    CloseHandle(log);
}

void OpenInstallLog()
{
    if (workerCalculateMode || installLogFile)
        return;
    Trace("Install log location - calculate mode is %d", 0);
    char path[1024];
    FormatText(path, sizeof path, "%s\\install.log", installerState->sourceFolder);
    Trace("Install Log is %s", path);
    EndLastLine(path);
    installLogFile = fopen(path, "a+");
    if (installLogFile)
        return;
    // The reason is published before the flags, so the failure page can show it.
    SetFailureText("Could not open log file for writing");
    PublishRunEnd(1);
    ShowError("Could not open log file for writing");
}

int WriteInstallLogLine(const char* path)
{
    if (!installLogFile)
        return 1;
    char line[1024];
    if (!FormatText(line, sizeof line, "*%s\n", path))
        return 0;
    return fputs(line, installLogFile) >= 0 && fflush(installLogFile) == 0;
}

// The folders a "*" line may reach into: those this program writes effects to.
struct EffectFolders {
    char styles[MAX_PATH];
    char transitions[MAX_PATH];
};

// 1 when path lies directly inside the shared effect folders or the "styles" folder
// of an installation the probe found, once Windows has made it a full path.
static int InsideEffectFolder(const char* path, const EffectFolders& shared)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return 0;
    if (ParentFolderIs(full, shared.styles) || ParentFolderIs(full, shared.transitions))
        return 1;
    for (int i = 0; i < MAX_HOST_INSTALLATIONS && hostInstallations[i].sku; ++i) {
        char styles[MAX_PATH], fullStyles[MAX_PATH];
        if (!FormatText(styles, sizeof styles, "%sstyles", hostInstallations[i].path))
            continue;
        length = GetFullPathNameA(styles, sizeof fullStyles, fullStyles, nullptr);
        if (length > 0 && length < sizeof fullStyles && ParentFolderIs(full, fullStyles))
            return 1;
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

// Acts on one complete line. Returns 1 when it named a file that could not be removed.
static int ReplayLine(const char* line, const char* installFolder, const EffectFolders& shared, int* acted)
{
    char path[1024];
    if (!InstallLogLinePath(line, installFolder, path, sizeof path)) {
        Trace("Passed over: %s", line);
        return 0;
    }
    if (line[0] == '*' && !InsideEffectFolder(path, shared)) {
        Trace("Outside the effect folders, passed over: %s", path);
        return 0;
    }
    ++*acted;
    return RemoveLoggedPath(path);
}

int ReplayInstallLog(FILE* log, const char* installFolder, PathList* remaining, int* left)
{
    EffectFolders shared;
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
        if (!passOver && ReplayLine(line, installFolder, shared, &acted)) {
            ++*left;
            if (remaining && !AddToPathList(remaining, line))
                remaining = nullptr;  // *left now tells more lines than the list holds
        }
        length = 0;
        passOver = 0;
    }
    return acted;
}

// True when path names the file open as stream (same volume and file index).
static int IsOpenFile(FILE* stream, const char* path)
{
    HANDLE open = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    HANDLE other = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION a, b;
    int same = GetFileInformationByHandle(open, &a) && GetFileInformationByHandle(other, &b) &&
               a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
               a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(other);
    return same;
}

int UnwindInstaller(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char reason[1024];
    FormatTextV(reason, sizeof reason, format, args);
    va_end(args);
    SetFailureText(reason);
    Trace("UNWIND INSTALLER: %s", reason);
    if (!installLogFile) {
        // Calculate mode: nothing was copied, so nothing is undone; the space check
        // still ends on the failure page.
        PublishRunEnd(1);
        return 0;
    }
    // Only what this run created goes: an earlier install, or another pack's file of
    // the same name, stays. The log keeps every line.
    for (size_t i = createdFiles.count; i-- > 0;)
        DeleteFileA(PathListAt(&createdFiles, i));
    ClearPathList(&createdFiles);
    char stale[1024];
    FormatText(stale, sizeof stale, "%s\\install.log", installerState->installFolder);
    // When installFolder is the executable's folder this is the log just replayed.
    int keep = IsOpenFile(installLogFile, stale);
    fclose(installLogFile);
    installLogFile = nullptr;
    if (!keep)
        DeleteFileA(stale);
    PublishRunEnd(1);
    return 1;
}
