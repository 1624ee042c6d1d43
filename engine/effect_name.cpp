#include "engine/effect_name.h"

#include <string.h>

#include "base/text.h"

int MapEffectFileName(const char* name, char* out, size_t size)
{
    if (!CopyText(out, size, name))
        return 0;
    size_t length = strlen(out);
    if (length < 3)
        return 1;
    char* end = out + length - 3;
    if (LowerAscii(end[0]) != 'f' || LowerAscii(end[1]) != 'v')
        return 1;
    char last = LowerAscii(end[2]);
    if (last == 'h')
        memcpy(end, "lvs", 3);
    else if (last == 'v')
        memcpy(end, "lvt", 3);
    return 1;
}

int IsTemporaryPath(const char* path)
{
    const char* slash = strrchr(path, '\\');
    const char* name = slash ? slash + 1 : path;
    const size_t length = strlen(name), prefix = sizeof TEMPORARY_PREFIX - 1, suffix = sizeof TEMPORARY_SUFFIX - 1;
    if (length < prefix + suffix)
        return 0;
    char start[sizeof TEMPORARY_PREFIX], end[sizeof TEMPORARY_SUFFIX];
    for (size_t i = 0; i < prefix; ++i)
        start[i] = LowerAscii(name[i]);
    for (size_t i = 0; i < suffix; ++i)
        end[i] = LowerAscii(name[length - suffix + i]);
    start[prefix] = end[suffix] = '\0';
    return strcmp(start, TEMPORARY_PREFIX) == 0 && strcmp(end, TEMPORARY_SUFFIX) == 0;
}

int EffectDisplayName(const char* name, char* out, size_t size)
{
    if (size == 0)
        return 0;  // nothing was written, so nothing may be read back
    int fit = CopyText(out, size, name);
    char* point = strrchr(out, '.');
    if (point)
        *point = '\0';
    return fit;
}
