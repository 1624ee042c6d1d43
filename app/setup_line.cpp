#include "app/setup_line.h"

#include <string.h>

#include "base/text.h"

int ParseSetupLine(const char* line, char* volumeName, size_t size)
{
    static const char key[] = "volumeName";
    const size_t keyLength = sizeof key - 1;
    if (size == 0 || strncmp(line, key, keyLength) != 0 || line[keyLength] != '=')
        return 0;
    CopyText(volumeName, size, line + keyLength + 1);
    // The value names folders, registry keys and window texts: a line end must not
    // travel into them.
    TrimLineEnd(volumeName);
    return 1;
}
