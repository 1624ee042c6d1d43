/*
 * Stores paths back to back in one growing character block, with a parallel array of offsets
 * telling where each begins. Offsets rather than pointers keep every entry valid when realloc
 * moves the block.
 */
#include "base/path_list.h"

#include <stdlib.h>
#include <string.h>

#include "base/text.h"

// Grows *block to hold at least needed elements of size bytes; 0 when refused.
static int Reserve(void** block, size_t* capacity, size_t needed, size_t size)
{
    if (needed <= *capacity)
        return 1;
    // Capacity starts at 64 and doubles until it covers needed: with 64 held and 130 needed, it
    // becomes 256.
    size_t grown = *capacity ? *capacity * 2 : 64;
    while (grown < needed)
        grown *= 2;
    void* moved = realloc(*block, grown * size);
    if (!moved)
        return 0;
    *block = moved;
    *capacity = grown;
    return 1;
}

int AddToPathList(PathList* list, const char* path)
{
    size_t length = strlen(path) + 1;
    // Both reservations come before any write. When the second is refused, the text block stays
    // larger, but count and used are as before.
    if (!Reserve(reinterpret_cast<void**>(&list->text), &list->capacity, list->used + length, 1) ||
        !Reserve(reinterpret_cast<void**>(&list->starts), &list->startsCapacity, list->count + 1,
                 sizeof *list->starts))
        return 0;
    memcpy(list->text + list->used, path, length);
    list->starts[list->count++] = list->used;
    list->used += length;
    return 1;
}

int PathListHas(const PathList* list, const char* path)
{
    for (size_t i = 0; i < list->count; ++i) {
        if (EqualsIgnoringAsciiCase(list->text + list->starts[i], path))
            return 1;
    }
    return 0;
}

const char* PathListAt(const PathList* list, size_t index)
{
    return index < list->count ? list->text + list->starts[index] : nullptr;
}

void ClearPathList(PathList* list)
{
    free(list->text);
    free(list->starts);
    memset(list, 0, sizeof *list);
}
