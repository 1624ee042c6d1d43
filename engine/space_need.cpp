/*
 * Sums a count's bytes per destination folder and words the message shown when a volume lacks
 * room. AddSpaceNeed keys each file on the text before its last backslash, searches the table from
 * its newest entry backwards, and appends a new folder only when none matches.
 */
#include "engine/space_need.h"

#include <string.h>

#include "base/text.h"

int AddSpaceNeed(SpaceNeeds* table, const char* filePath, unsigned long long bytes)
{
    const char* end = strrchr(filePath, '\\');
    size_t length = end ? static_cast<size_t>(end - filePath) : 0;
    if (length >= sizeof table->needs[0].folder)
        return 0;
    // Files arrive folder by folder: the last entry is nearly always the one.
    for (size_t i = table->count; i-- > 0;) {
        SpaceNeed& need = table->needs[i];
        // Comparing lengths first keeps "C:\a" from matching "C:\ab\f": that file's folder "C:\ab"
        // has length 5, and strlen("C:\a") is 4.
        if (strlen(need.folder) == length && strncmp(need.folder, filePath, length) == 0) {
            need.bytes += bytes;
            return 1;
        }
    }
    if (table->count == sizeof table->needs / sizeof table->needs[0])
        return 0;
    SpaceNeed& need = table->needs[table->count++];
    memcpy(need.folder, filePath, length);
    need.folder[length] = '\0';
    need.bytes = bytes;
    return 1;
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
