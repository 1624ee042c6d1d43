// A growing list of paths (or log lines), kept in one block: the files a copy run
// created, for its rollback, and the log lines an uninstall could not act on. No
// Windows calls here, so the list can be built and tested natively too.
#pragma once
#include <stddef.h>

struct PathList {
    char* text;          // the entries one after another, each with its terminator
    size_t used, capacity;
    size_t* starts;      // where each entry begins in text
    size_t count, startsCapacity;
};

// Adds a copy of path. Returns 1, or 0 when the heap refused (the list is unchanged).
int AddToPathList(PathList* list, const char* path);
// 1 when path (ASCII case ignored) is in the list.
int PathListHas(const PathList* list, const char* path);
// The entry at index, in the order added; null past the end.
const char* PathListAt(const PathList* list, size_t index);
// Empties the list and returns its memory.
void ClearPathList(PathList* list);
