// Files in folders that a standard user may shape. The program runs elevated, and
// anyone can put a link (a junction or a symbolic link) where it expects a file or a
// folder; nothing here follows one.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdio.h>

// 1 when path is root or lies below it, and no part of it below root is a link; parts
// that do not exist (yet) are none. Otherwise 0, with the first linked part (or path
// itself, when it is not below root) in link when given, and ERROR_CANT_ACCESS_FILE
// in GetLastError(); or, for a path too long for the system's calls, link empty and
// ERROR_FILENAME_EXCED_RANGE.
int LinkFreeBelow(const char* root, const char* path, char* link = nullptr, size_t linkSize = 0);

// CreateFileA that opens a link itself, not what it points to, and refuses it: the
// handle's attributes are checked as well, so that a link swapped in after
// LinkFreeBelow is caught too, and so is a file of more than one name (a hard link).
// INVALID_HANDLE_VALUE with ERROR_CANT_ACCESS_FILE for either.
HANDLE OpenWithoutLink(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0);
// The same as a stream, in mode ("r", "rb", "wb", "a"), for a file opened by disposition.
FILE* OpenStreamWithoutLink(const char* path, const char* mode, DWORD disposition);

// Fills out with size random bytes from the system's generator. Returns 1, 0 when it has none.
int RandomBytes(void* out, size_t size);
// folder\<prefix><16 random hex digits><suffix>: a name nobody can know in advance, for a
// file made new. Returns 0 when there is no randomness, or it does not fit size or the
// system's calls.
int RandomNameIn(const char* folder, const char* prefix, const char* suffix, char* out, size_t size);

// Folders held open while the program works below them: each is opened once and checked
// (not a link, by its handle and by its path), then kept open sharing no delete, so
// that nobody can rename or remove it, or put a link in its place, until Release. All
// zero is an empty hold.
class FolderHold {
public:
    FolderHold() = default;
    ~FolderHold() { Release(); }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Holds root and every folder below it down to path (root itself, or below it). Returns
    // 1; 0 when a part is missing or no folder, or cannot be held, with the reason in
    // GetLastError(): ERROR_CANT_ACCESS_FILE (and the part in link, when given) for a link,
    // or for a path that is not below root; ERROR_FILENAME_EXCED_RANGE (link empty) for
    // one too long for the system's calls.
    int Hold(const char* root, const char* path, char* link = nullptr, size_t linkSize = 0)
    {
        return Walk(root, path, 0, 0, link, linkSize);
    }
    // The same, making the missing folders below root. With protect, they are folders only
    // administrators and SYSTEM may change (users may read), and one that exists keeps its
    // rights unless a user owns it (made it beforehand): then administrators take it over,
    // through its held handle, with the same rights. Without, new folders get the rights
    // they inherit.
    int Make(const char* root, const char* path, int protect, char* link = nullptr, size_t linkSize = 0)
    {
        return Walk(root, path, 1, protect, link, linkSize);
    }
    // Closes every handle: the folders are free again.
    void Release();

private:
    int Walk(const char* root, const char* path, int make, int protect, char* link, size_t linkSize);
    int Add(HANDLE folder);

    HANDLE* handles_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};
