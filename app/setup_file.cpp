#include "app/setup_file.h"

#include <stdio.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/setup_line.h"
#include "base/code_page.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "record/version_text.h"
#include "ui/error_box.h"

int ReadSetupFile(InstallRecord* record, FolderHold* sourceHold)
{
    char path[1024];
    FormatText(path, sizeof path, "%s\\setup.lvf", record->sourceFolder);
    // Read whole, so that a name too long for the record is refused, never cut to fit.
    char volumeName[1024] = "", version[1024] = "";
    {
        const char* folder = record->sourceFolder;
        ScopedFile file(sourceHold->Hold(folder, folder) && LinkFreeBelow(folder, path)
                            ? OpenStreamWithoutLink(path, "r", OPEN_EXISTING)
                            : nullptr);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        if (!file.Valid()) {
            ShowError("Could not open file %s", path);
            QuitInstaller();
            return 0;
        }
        // A line longer than the buffer arrives in pieces, each handled as a line.
        char line[1024];
        while (fgets(line, sizeof line, file.Get())) {
            // Saved in UTF-8 (with a byte-order mark or without) or in the machine's own code
            // page. A character this system cannot name becomes "?", which the check refuses.
            char text[3 * sizeof line];
            DecodeFileText(line, strlen(line), text, sizeof text);
            ParseSetupLine(text, "volumeName", volumeName, sizeof volumeName);
            ParseSetupLine(text, "version", version, sizeof version);
        }
    }
    // The name becomes a folder and a registry key: it must be one name, no path.
    char problem[64];
    if (!CheckVolumeName(volumeName, SystemLength(volumeName), problem, sizeof problem)) {
        SetLastError(ERROR_INVALID_DATA);
        ShowError("The setup file %s is not valid: its volume name %s.", path, problem);
        QuitInstaller();
        return 0;
    }
    // A version is not needed, but one written must be one: the entry shows it.
    if (version[0] && !IsVersionText(version)) {
        SetLastError(ERROR_INVALID_DATA);
        ShowError("The setup file %s is not valid: its version %s is not one to four numbers joined by dots.",
                  path, version);
        QuitInstaller();
        return 0;
    }
    CopyText(record->volumeName, sizeof record->volumeName, volumeName);
    CopyText(record->packVersion, sizeof record->packVersion, version);
    return 1;
}
