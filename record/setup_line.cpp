/*
 * Checks setup-file lines and volume names without system calls. ParseSetupLine matches a key
 * followed by "=" and copies the rest. CheckVolumeName tests a name for problems in a fixed order
 * and reports only the first one found.
 */
#include "record/setup_line.h"

#include <string.h>

#include "base/text.h"

int ParseSetupLine(const char* line, const char* key, char* value, size_t size)
{
    const size_t keyLength = strlen(key);
    // strncmp alone would also accept a longer key such as "versionX=", so "=" must come right
    // after key.
    if (size == 0 || strncmp(line, key, keyLength) != 0 || line[keyLength] != '=')
        return 0;
    CopyText(value, size, line + keyLength + 1);
    // The values name folders, registry keys and window texts: a line end must not
    // travel into them.
    TrimLineEnd(value);
    return 1;
}

int CheckVolumeName(const char* name, size_t characters, char* problem, size_t size)
{
    const size_t length = strlen(name);
    const char* reserved = nullptr;
    int control = 0;
    for (const char* c = name; *c; ++c) {
        control = control || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F;
        if (!reserved && strchr("\\/:*?\"<>|", *c))
            reserved = c;
    }
    // Order matters: a control character is reported before a reserved one, so "a\t|" reports the
    // control character.
    if (length == 0)
        CopyText(problem, size, "is empty");
    else if (characters > MAX_VOLUME_NAME)
        FormatText(problem, size, "is longer than %d characters", static_cast<int>(MAX_VOLUME_NAME));
    else if (control)
        CopyText(problem, size, "holds a control character");
    else if (reserved)
        FormatText(problem, size, "holds the character %c", *reserved);
    else if (name[length - 1] == '.' || name[length - 1] == ' ')
        CopyText(problem, size, "ends with a dot or a blank");
    else
        return 1;
    return 0;
}
