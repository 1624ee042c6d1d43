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
// in GetLastError().
int LinkFreeBelow(const char* root, const char* path, char* link = nullptr, size_t linkSize = 0);

// CreateFileA that opens a link itself, not what it points to, and refuses it: the
// handle's attributes are checked as well, so that a link swapped in after
// LinkFreeBelow is caught too. INVALID_HANDLE_VALUE with ERROR_CANT_ACCESS_FILE for a link.
HANDLE OpenWithoutLink(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0);
// The same as a stream, in mode ("r", "rb", "wb", "a"), for a file opened by disposition.
FILE* OpenStreamWithoutLink(const char* path, const char* mode, DWORD disposition);

// Fills out with size random bytes from the system's generator. Returns 1, 0 when it has none.
int RandomBytes(void* out, size_t size);

// Makes path and its missing parents below root. With protect, they are folders only
// administrators and SYSTEM may change (users may read), and a part that exists already
// keeps its rights, unless a user owns it (made it beforehand): then administrators take
// it over with the same rights. Without, new folders get the rights they inherit. A link
// among the parts is refused. Returns 1 when path is then a folder; 0 otherwise, with
// the reason in GetLastError().
int MakeFolders(const char* root, const char* path, int protect);
