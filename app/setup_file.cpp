#include "app/setup_file.h"

#include <io.h>
#include <stdio.h>

#include "app/installer_state.h"
#include "base/exit_codes.h"
#include "base/failure.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "record/pack_files.h"
#include "record/pack_seal.h"
#include "record/seal_list.h"
#include "ui/error_box.h"

// The terms, checked at start-up against a sealed pack's list, and held open from then on
// sharing neither writing nor deleting: the terms page shows them as they were checked.
static HANDLE heldTerms = INVALID_HANDLE_VALUE;

// The box for a pack whose seal, setup file or terms are not as its publisher made it.
static int EndSealed(const Failure& failure)
{
    ShowFailure(failure);
    QuitInstaller();
    return EXIT_INSTALL_FAILED;
}

int ReadSetupFile(InstallRecord* record, FolderHold* sourceHold, SealList* seal)
{
    char path[1024];
    FormatText(path, sizeof path, "%s\\" SETUP_FILE_NAME, record->sourceFolder);
    SetupValues values;
    {
        const char* folder = record->sourceFolder;
        const int held = sourceHold->Hold(folder, folder);
        Failure failure = {};
        if (held && seal && !OpenPackSeal(folder, seal, &failure))
            return EndSealed(failure);
        ScopedFile file(held && LinkFreeBelow(folder, path) ? OpenStreamWithoutLink(path, "r", OPEN_EXISTING)
                                                            : nullptr);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        if (!file.Valid()) {
            ShowError("Could not open file %s", path);
            QuitInstaller();
            return EXIT_NO_SETUP_FILE;
        }
        // Nothing read from it yet: the hash reads it through its handle, from its start.
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.Get())));
        if (seal && !CheckSealedFile(seal, folder, SETUP_FILE_NAME, handle, &failure))
            return EndSealed(failure);
        ReadSetupValues(file.Get(), &values);
        if (seal) {
            char terms[1024];
            FormatText(terms, sizeof terms, "%s\\" TERMS_FILE_NAME, folder);
            heldTerms = OpenWithoutLink(terms, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
            if ((heldTerms != INVALID_HANDLE_VALUE || FindSealEntry(seal, TERMS_FILE_NAME)) &&
                !CheckSealedFile(seal, folder, TERMS_FILE_NAME, heldTerms, &failure))
                return EndSealed(failure);
        }
    }
    char problem[1200];
    if (!CheckSetupValues(values, problem, sizeof problem)) {
        SetLastError(ERROR_INVALID_DATA);
        ShowError("The setup file %s is not valid: %s.", path, problem);
        QuitInstaller();
        return EXIT_NO_SETUP_FILE;
    }
    CopyText(record->volumeName, sizeof record->volumeName, values.volumeName);
    CopyText(record->packVersion, sizeof record->packVersion, values.version);
    return EXIT_DONE;
}
