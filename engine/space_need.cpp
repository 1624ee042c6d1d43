#include "engine/space_need.h"

#include <string.h>

#include "app/text.h"

namespace {
struct SpaceNeed {
    char folder[260];
    unsigned long long bytes;
};
}  // namespace

// The shared styles and transitions folders and one "styles" folder per host
// installation at the most.
static SpaceNeed needs[130];
static size_t needCount;

void ResetSpaceNeeds()
{
    needCount = 0;
}

int AddSpaceNeed(const char* filePath, unsigned long long bytes)
{
    const char* end = strrchr(filePath, '\\');
    size_t length = end ? static_cast<size_t>(end - filePath) : 0;
    if (length >= sizeof needs[0].folder)
        return 0;
    // Files arrive folder by folder: the last entry is nearly always the one.
    for (size_t i = needCount; i-- > 0;) {
        if (strlen(needs[i].folder) == length && strncmp(needs[i].folder, filePath, length) == 0) {
            needs[i].bytes += bytes;
            return 1;
        }
    }
    if (needCount == sizeof needs / sizeof needs[0])
        return 0;
    SpaceNeed& need = needs[needCount++];
    memcpy(need.folder, filePath, length);
    need.folder[length] = '\0';
    need.bytes = bytes;
    return 1;
}

size_t SpaceNeedCount()
{
    return needCount;
}

const char* SpaceNeedFolder(size_t index)
{
    return index < needCount ? needs[index].folder : nullptr;
}

unsigned long long SpaceNeedBytes(size_t index)
{
    return index < needCount ? needs[index].bytes : 0;
}

int FormatSpaceShortText(char* out, size_t size, const char* drive, unsigned long long needed,
                         unsigned long long available)
{
    const unsigned long long mb = 1024 * 1024;
    // As unsigned long: the runtime's formatter and every compiler agree on "%lu".
    unsigned long neededMb = static_cast<unsigned long>((needed + mb - 1) / mb);
    unsigned long availableMb = static_cast<unsigned long>(available / mb);
    return FormatText(out, size,
                      "There is not enough free disk space on %s for the effects.\n"
                      "%lu MB are needed there, but only %lu MB are free.",
                      drive, neededMb, availableMb);
}
