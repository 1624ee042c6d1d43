#include "engine/created_files.h"

#include <stdlib.h>
#include <string.h>

#include "app/text.h"

// The paths one after another, each with its terminator, and where each starts.
static char* names;
static size_t namesUsed, namesCapacity;
static size_t* starts;
static size_t count, startsCapacity;

// Grows *block to hold at least needed elements of size bytes; 0 when refused.
static int Reserve(void** block, size_t* capacity, size_t needed, size_t size)
{
    if (needed <= *capacity)
        return 1;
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

int CreatedThisRun(const char* path)
{
    for (size_t i = 0; i < count; ++i) {
        if (EqualsIgnoringAsciiCase(names + starts[i], path))
            return 1;
    }
    return 0;
}

int RememberCreatedFile(const char* path)
{
    size_t length = strlen(path) + 1;
    if (!Reserve(reinterpret_cast<void**>(&names), &namesCapacity, namesUsed + length, 1) ||
        !Reserve(reinterpret_cast<void**>(&starts), &startsCapacity, count + 1, sizeof *starts))
        return 0;
    memcpy(names + namesUsed, path, length);
    starts[count++] = namesUsed;
    namesUsed += length;
    return 1;
}

size_t CreatedFileCount()
{
    return count;
}

const char* CreatedFileAt(size_t index)
{
    return index < count ? names + starts[index] : nullptr;
}

void ForgetCreatedFiles()
{
    free(names);
    free(starts);
    names = nullptr;
    starts = nullptr;
    namesUsed = namesCapacity = count = startsCapacity = 0;
}
