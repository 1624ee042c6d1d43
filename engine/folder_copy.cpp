#include "engine/folder_copy.h"

#include <windows.h>
#include <string.h>

#include "base/code_page.h"
#include "base/file_users.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "engine/copy_hash.h"
#include "engine/effect_name.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/run_record.h"
#include "record/install_record.h"
#include "record/seal_list.h"


// A file that existed before the run is first copied here, beside it (a rename stays
// on its volume), and replaced only by a whole copy. Nobody can know the name in
// advance, and it is made new: a file or link planted under it is never used.
static int TemporaryPathBeside(const char* destination, char* out, size_t size)
{
    const char* slash = strrchr(destination, '\\');
    char folder[PATH_SIZE];
    return FormatText(folder, sizeof folder, "%.*s", slash ? static_cast<int>(slash - destination) : 0, destination) &&
           RandomNameIn(folder, TEMPORARY_PREFIX, TEMPORARY_SUFFIX, out, size);
}

static int ReplaceWithWholeCopy(RunRecord* run, HANDLE source, const char* destinationPath)
{
    char temporary[1024];
    if (!TemporaryPathBeside(destinationPath, temporary, sizeof temporary)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    // Listed too: a run that ends abruptly may leave it behind.
    if (!WriteInstallLogLine(run, temporary) || !CopyFileInChunks(run, source, temporary, CREATE_NEW))
        return 0;
    if (MoveFileExA(temporary, destinationPath, MOVEFILE_REPLACE_EXISTING))
        return 1;
    DWORD error = GetLastError();
    DeleteFileA(temporary);
    SetLastError(error);
    return 0;
}

int CopyEffectFile(RunRecord* run, HANDLE source, const char* destinationPath, int failIfExists)
{
    if (run->kind == CALCULATE_RUN) {
        // 64-bit sizes: a content file of 2 GiB or more must not wrap the total. A file
        // installed before with the same bytes stays as it is, and needs no room.
        LARGE_INTEGER size = {};
        if (source == INVALID_HANDLE_VALUE || !GetFileSizeEx(source, &size) ||
            (!failIfExists && SameBytes(source, destinationPath)))
            size.QuadPart = 0;
        CountFile(run, destinationPath, static_cast<unsigned long long>(size.QuadPart));
        return 1;
    }
    // A file this run did not create is never deleted by its rollback, nor left half-written.
    // A link is never written through.
    int existed = 0, createdBefore = 0;
    const DWORD attributes = GetFileAttributesA(destinationPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return 0;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        createdBefore = PathListHas(&run->createdFiles, destinationPath);
        existed = !createdBefore;
    }
    if (existed && failIfExists) {
        SetLastError(ERROR_FILE_EXISTS);
        return 0;
    }
    // Listed before it is written: whenever the process ends, what is on disk is in the log.
    // Listed even when it stays as it is (it may have come from elsewhere, and it is the
    // pack's now); the run's end leaves each file listed once.
    if (!WriteInstallLogLine(run, destinationPath))
        return 0;
    if (existed && SameBytes(source, destinationPath))
        return 1;
    if (existed)
        return ReplaceWithWholeCopy(run, source, destinationPath);
    if (!createdBefore && !AddToPathList(&run->createdFiles, destinationPath)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return CopyFileInChunks(run, source, destinationPath, CREATE_ALWAYS);
}

// Fails the run for a link where none may be. Returns 0.
static int RefuseLink(RunRecord* run, const char* link)
{
    return FailRun(run, RUN_FAILED, ERROR_CANT_ACCESS_FILE, TEXT_LINK_REFUSED_4118, link);
}

// The reason a copy failed with error: the disk that is full, or the file in use and who
// uses it, named.
static int FailCopy(RunRecord* run, DWORD error, const char* destination, const char* file)
{
    if (WorkerStopRequested(run))
        return FailRun(run, RUN_STOPPED, error, TEXT_INSTALL_STOPPED);
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return FailRun(run, RUN_FAILED, error, TEXT_DISK_FULL_4118, destination);
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        (error == ERROR_ACCESS_DENIED && FileInUse(file))) {
        char users[1024];
        NameFileUsers(file, users, sizeof users);
        return FailRun(run, RUN_FAILED, error, TEXT_FILE_IN_USE_4118, file, users);
    }
    return FailRun(run, RUN_FAILED, error, TEXT_INSTALL_FAILED_4118);
}

int FailSealedFile(RunRecord* run, const char* inPack)
{
    return FailRun(run, RUN_FAILED, ERROR_INVALID_DATA, TEXT_FILE_DAMAGED, run->record->sourceFolder, inPack);
}

// Where a walk of a content folder is, in a sealed pack (walk 0: not sealed).
struct SealWalk {
    unsigned walk;
    const char* contentSet;
};

// Handles one entry of the search, a link (attributes tell) among them. Returns 0 once
// the run has failed.
static int CopyEntry(RunRecord* run, const char* source, const CopyStep& step, const SealWalk& seal,
                     const char* name, DWORD attributes)
{
    if (WorkerStopRequested(run))
        return FailRun(run, RUN_STOPPED, ERROR_CANCELLED, TEXT_INSTALL_STOPPED);
    const char* destination = step.destination;
    const char* label = step.label;
    char sourcePath[1024], newName[1024], displayName[1024], destinationPath[1024];
    FormatText(sourcePath, sizeof sourcePath, "%s\\%s", source, name);
    // A file read earlier that differed from its hash ends the run at the next file.
    const SealEntry* damaged = seal.walk ? HashedFileDiffered() : nullptr;
    if (damaged)
        return FailSealedFile(run, damaged->path);
    MapEffectFileName(name, newName, sizeof newName);
    EffectDisplayName(newName, displayName, sizeof displayName);
    SetWorkerStatus(run, label, displayName);
    FormatText(destinationPath, sizeof destinationPath, "%s\\%s", destination, newName);
    // Checked in both modes, so a path the copy could not take fails the space check.
    if (!PathFitsSystem(sourcePath) || !PathFitsSystem(destinationPath))
        return FailRun(run, RUN_FAILED, ERROR_FILENAME_EXCED_RANGE, TEXT_INSTALL_FAILED_4118);
    // An effect that is a link, or a second name of another file, would bring in
    // whatever it stands for.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RefuseLink(run, sourcePath);
    // A file named exactly "ix" is an item on the page, never copied (nor checked).
    const int item = strcmp(name, "ix") == 0;
    // Its path in the pack: the source's, after the pack's folder.
    const char* inPack = sourcePath + strlen(run->record->sourceFolder) + 1;
    const SealEntry* sealed = seal.walk ? MarkWalked(run->seal, seal.walk, inPack) : nullptr;
    if (seal.walk && !sealed && !item)
        return FailSealedFile(run, inPack);
    if (run->kind == COPY_RUN && item)
        return 1;
    ScopedHandle effect(
        OpenWithoutLink(sourcePath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    DWORD error = effect.Valid() ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_CANT_ACCESS_FILE)
        return RefuseLink(run, sourcePath);
    CheckReadsAgainst(sealed);
    const int copied =
        (effect.Valid() || run->kind == CALCULATE_RUN) && CopyEffectFile(run, effect.Get(), destinationPath, 0);
    CheckReadsAgainst(nullptr);
    if (copied) {
        LARGE_INTEGER size;
        if (run->kind == COPY_RUN && GetFileSizeEx(effect.Get(), &size))
            run->bytesInPlace += static_cast<unsigned long long>(size.QuadPart);
        return 1;
    }
    if (effect.Valid())
        error = GetLastError();
    // The destination was a link, or a link stood where a file was opened.
    if (error == ERROR_CANT_ACCESS_FILE)
        return RefuseLink(run, destinationPath);
    char what[1100];
    FormatText(what, sizeof what, "Copy of %s to %s failed", sourcePath, destinationPath);
    TraceError(what, error);
    return FailCopy(run, error, destination, destinationPath);
}

// The end of a walk of a content folder: in a sealed pack, every file the list names in it
// was met. Returns 0 once the run has failed.
static int EndWalk(RunRecord* run, const SealWalk& seal)
{
    const SealEntry* missing = seal.walk ? FirstUnwalked(run->seal, seal.walk, seal.contentSet) : nullptr;
    return missing ? FailSealedFile(run, missing->path) : 1;
}

int CopyFolderContents(RunRecord* run, const char* source, const CopyStep& step)
{
    const char* destination = step.destination;
    char root[PLAN_PATH_SIZE];
    FormatText(root, sizeof root, "%.*s", step.trustedLength, destination);
    Trace("Copy %s to %s", source, destination);
    if (destination[0] == '\0' || source[0] == '\0') {
        Trace("FAILED: CopyFolderContents did not get a source or destination folder");
        return FailRun(run, RUN_FAILED, 0, TEXT_INSTALL_FAILED_4016);
    }
    // Both folders, and those above them up to the folder each is trusted from, are
    // checked once and then held until the run ends: nobody can swap one for a link while
    // files are read from it, written to it or, by the rollback, deleted in it.
    char link[PATH_SIZE] = "";
    const int sourceHeld = run->holds.Hold(run->record->sourceFolder, source, link, sizeof link);
    if (link[0])
        return RefuseLink(run, link);
    if (run->kind == CALCULATE_RUN ? !LinkFreeBelow(root, destination, link, sizeof link)
                                   : !run->holds.Make(root, destination, step.shared, link, sizeof link)) {
        // Any user may make folders in the common application data folder beforehand: those
        // are taken over, unless one is a link.
        if (link[0])
            return RefuseLink(run, link);
        return FailRun(run, RUN_FAILED, GetLastError(), TEXT_CREATE_FOLDER_FAILED_4963, destination);
    }
    char pattern[1024];
    FormatText(pattern, sizeof pattern, "%s\\*.*", source);
    if (!PathFitsSystem(pattern))
        return FailRun(run, RUN_FAILED, ERROR_FILENAME_EXCED_RANGE, TEXT_INSTALL_FAILED_4118);
    const SealWalk seal = {run->seal ? BeginSealWalk(run->seal) : 0, step.contentSet};
    if (!sourceHeld)
        return EndWalk(run, seal);  // no such content folder: nothing to do
    // Names as the system keeps them: one that this process's code page cannot hold
    // fails the run (the count, before anything is copied) rather than reach a look-alike.
    wchar_t widePattern[MAX_PATH];
    WIN32_FIND_DATAW entry;
    ScopedFind search(MultiByteToWideChar(CP_ACP, 0, pattern, -1, widePattern, MAX_PATH)
                          ? FindFirstFileW(widePattern, &entry)
                          : INVALID_HANDLE_VALUE);
    if (!search.Valid())
        return EndWalk(run, seal);  // an empty folder
    do {
        char name[PATH_SIZE];
        if (!NameFromWide(entry.cFileName, name, sizeof name))
            return FailRun(run, RUN_FAILED, ERROR_NO_UNICODE_TRANSLATION, TEXT_NAME_REFUSED_4118, name);
        if (name[0] != '.' && !CopyEntry(run, source, step, seal, name, entry.dwFileAttributes))
            return 0;
    } while (FindNextFileW(search.Get(), &entry));
    return EndWalk(run, seal);
}
