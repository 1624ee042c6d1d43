/*
 * Holds the whole list as one copy of its text, each entry's path written over its own line so
 * that entries point into that copy. Entries are sorted by path, ignoring ASCII case and taking
 * "/" as "\". ReadSealList builds the list, and FindSealEntry and MarkWalked look paths up by
 * binary search in the same order. A walk number from BeginSealWalk, stamped on the entries met,
 * lets FirstUnwalked find listed files that a folder walk did not see.
 */
#include "record/seal_list.h"

#include <stdlib.h>
#include <string.h>

#include "base/text.h"

// A path's character as it is compared: ASCII case ignored, "/" taken as "\".
static char Folded(char c)
{
    return c == '/' ? '\\' : LowerAscii(c);
}

// Stops at the first folded characters that differ, or at the shared end. The same order serves
// qsort and bsearch, so "A/x" finds "a\x".
static int ComparePaths(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const char x = Folded(*a), y = Folded(*b);
        if (x != y || !x)
            return static_cast<unsigned char>(x) - static_cast<unsigned char>(y);
    }
}

static int CompareEntries(const void* a, const void* b)
{
    return ComparePaths(static_cast<const SealEntry*>(a)->path, static_cast<const SealEntry*>(b)->path);
}

int ReadSealList(const char* text, size_t length, SealList* list, size_t* badLine)
{
    FreeSealList(list);
    *badLine = 0;
    // One more line than there are "\n" bounds the entries: "a\nb" gives 2. Empty lines only leave
    // slots unused.
    size_t lines = 1;
    for (size_t i = 0; i < length; ++i)
        lines += text[i] == '\n';
    list->text = static_cast<char*>(malloc(length + 1));
    list->entries = static_cast<SealEntry*>(calloc(lines, sizeof *list->entries));
    if (!list->text || !list->entries) {
        FreeSealList(list);
        return 0;
    }
    memcpy(list->text, text, length);
    list->text[length] = '\0';
    size_t number = 0;
    for (char* line = list->text; line && *line;) {
        char* end = strchr(line, '\n');
        if (end)
            *end = '\0';
        ++number;
        TrimLineEnd(line);
        // The path is written over the line's start: it is shorter than the line.
        SealEntry* entry = &list->entries[list->count];
        char path[PATH_SIZE];
        if (line[0] && !ReadSealLine(line, entry->hash, path, sizeof path)) {
            *badLine = number;
            FreeSealList(list);
            return 0;
        }
        if (line[0]) {
            memcpy(line, path, strlen(path) + 1);
            entry->path = line;
            entry->line = number;
            ++list->count;
        }
        line = end ? end + 1 : nullptr;
    }
    qsort(list->entries, list->count, sizeof *list->entries, CompareEntries);
    for (size_t i = 1; i < list->count; ++i) {
        const SealEntry* first = &list->entries[i - 1];
        const SealEntry* second = &list->entries[i];
        if (CompareEntries(first, second) == 0) {
            *badLine = first->line > second->line ? first->line : second->line;
            FreeSealList(list);
            return 0;
        }
    }
    // Set only on success; each failure above went through FreeSealList, which leaves the list all
    // zero, a pack without a list.
    list->sealed = 1;
    return 1;
}

void FreeSealList(SealList* list)
{
    free(list->entries);
    free(list->text);
    memset(list, 0, sizeof *list);
}

SealEntry* FindSealEntry(const SealList* list, const char* path)
{
    SealEntry key = {};
    key.path = path;
    return list->count ? static_cast<SealEntry*>(
                             bsearch(&key, list->entries, list->count, sizeof key, CompareEntries))
                       : nullptr;
}

unsigned BeginSealWalk(SealList* list)
{
    // Walk numbers start at 1, so an entry's walk, zeroed by calloc, matches no walk begun.
    return ++list->walks;
}

SealEntry* MarkWalked(SealList* list, unsigned walk, const char* path)
{
    SealEntry* entry = FindSealEntry(list, path);
    if (entry)
        entry->walk = walk;
    return entry;
}

// 1 when path names a file directly inside folder.
static int DirectlyInside(const char* path, const char* folder)
{
    // A shorter path stops at a mismatch against folder's next character. Afterwards "\" must
    // follow folder with none beyond: "fx\a.b" is inside "fx", "fx\sub\a.b" is not.
    size_t i = 0;
    for (; folder[i]; ++i) {
        if (Folded(path[i]) != Folded(folder[i]))
            return 0;
    }
    return path[i] == '\\' && !strchr(path + i + 1, '\\');
}

const SealEntry* FirstUnwalked(const SealList* list, unsigned walk, const char* folder)
{
    // Scans in sorted order, so the first unwalked file in path order is the one returned.
    for (size_t i = 0; i < list->count; ++i) {
        if (list->entries[i].walk != walk && DirectlyInside(list->entries[i].path, folder))
            return &list->entries[i];
    }
    return nullptr;
}
