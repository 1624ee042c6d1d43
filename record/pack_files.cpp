#include "record/pack_files.h"

#include <string.h>

#include "base/code_page.h"
#include "base/text.h"
#include "record/setup_line.h"
#include "record/version_text.h"

void ReadSetupValues(FILE* file, SetupValues* values)
{
    values->volumeName[0] = values->version[0] = '\0';
    // A line longer than the buffer arrives in pieces, each handled as a line.
    char line[1024];
    while (fgets(line, sizeof line, file)) {
        // A character this system cannot name becomes "?", which the check refuses.
        char text[3 * sizeof line];
        DecodeFileText(line, strlen(line), text, sizeof text);
        ParseSetupLine(text, "volumeName", values->volumeName, sizeof values->volumeName);
        ParseSetupLine(text, "version", values->version, sizeof values->version);
    }
}

int CheckSetupValues(const SetupValues& values, char* problem, size_t size)
{
    // The name becomes a folder and a registry key: it must be one name, no path.
    char wrong[64];
    if (!CheckVolumeName(values.volumeName, SystemLength(values.volumeName), wrong, sizeof wrong))
        return FormatText(problem, size, "its volume name %s", wrong) * 0;
    // A version is not needed, but one written must be one: the entry shows it.
    if (values.version[0] && !IsVersionText(values.version))
        return FormatText(problem, size, "its version %s is not one to four numbers joined by dots", values.version) * 0;
    return 1;
}
