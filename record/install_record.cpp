#include "record/install_record.h"

#include <windows.h>
#include <string.h>

#include "base/code_page.h"
#include "base/failure.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/effect_folders.h"
#include "record/log_line.h"

int SetOwnPath(InstallRecord* record, const wchar_t* modulePath)
{
    // Where Windows keeps no UTF-8 code page for the program (before Windows 10 1903), a
    // folder named outside the system's own would reach the files as a look-alike.
    const int fits = wcslen(modulePath) < MAX_PATH;  // else it may have been cut to fit
    const int named = NameFromWide(modulePath, record->ownPath, sizeof record->ownPath) && fits;
    const DWORD error = record->ownPath[0] && fits ? ERROR_NO_UNICODE_TRANSLATION : ERROR_FILENAME_EXCED_RANGE;
    if (!fits)
        record->ownPath[0] = '\0';
    CopyText(record->sourceFolder, sizeof record->sourceFolder, record->ownPath);
    SplitModulePath(record->sourceFolder, record->fileName, sizeof record->fileName);
    if (!named)
        SetLastError(error);
    return named;
}

// folder\...\name, when it fits the system's calls; else empty.
static void FolderBelow(const char* folder, const char* middle, const char* name, char* out)
{
    if (!folder[0] || !FormatText(out, RECORD_PATH_SIZE, "%s\\%s\\%s", folder, middle, name) ||
        !PathFitsSystem(out))
        out[0] = '\0';
}

void EntryFoldersOf(const InstallRecord& record, const char* entryName, char* folder, char* legacyFolder)
{
    FolderBelow(record.programFiles, "Vantorix", entryName, folder);
    FolderBelow(record.commonData, "Vantorix\\Uninstall", entryName, legacyFolder);
}

int LogPathIn(const char* folder, char* out, size_t size)
{
    if (folder[0] && FormatText(out, size, "%s\\" INSTALL_LOG_NAME, folder) && PathFitsSystem(out))
        return 1;
    if (size > 0)
        out[0] = '\0';
    return 0;
}

// The Program Files folder, C:\Program Files standing in for one the registry does not
// tell, without a separator at its end. Returns 0 with failure set when the registry
// could not be read at all.
static int FindProgramFiles(char* programFiles, Failure* failure)
{
    HKEY opened;
    LONG opening = RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", &opened);
    programFiles[0] = '\0';
    if (opening == ERROR_SUCCESS) {
        ScopedKey key(opened);
        DWORD type = 0;
        DWORD size = RECORD_PATH_SIZE - 1;  // room for a terminator the value may lack
        LONG result = RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, &type,
                                       reinterpret_cast<BYTE*>(programFiles), &size);
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
            programFiles[size < RECORD_PATH_SIZE ? size : RECORD_PATH_SIZE - 1] = '\0';
        else
            programFiles[0] = '\0';
    }
    if (programFiles[0] == '\0') {
        Trace("PROGRAMS NOT DEFINED");
        CopyText(programFiles, RECORD_PATH_SIZE, "C:\\Program Files");
    }
    const size_t length = strlen(programFiles);
    if (length > 3 && programFiles[length - 1] == '\\')
        programFiles[length - 1] = '\0';
    if (opening == ERROR_SUCCESS)
        return 1;
    return Fail(failure, static_cast<unsigned long>(opening), 1, "Could not get program files location");
}

int CompleteInstallRecord(InstallRecord* record, Failure* failure)
{
    InstallRecord& r = *record;
    FormatText(r.entryName, sizeof r.entryName, "%s - %s", PRODUCT_NAME, r.volumeName);
    FormatText(r.entryKey, sizeof r.entryKey, "%s\\%s", UNINSTALL_KEY, r.entryName);
    const int found = FindProgramFiles(r.programFiles, failure);
    GetCommonDataFolder(r.commonData);
    GetEffectDataFolder("Styles", r.sharedStyles);
    GetEffectDataFolder("Transitions", r.sharedTransitions);
    EntryFoldersOf(r, r.entryName, r.entryFolder, r.legacyFolder);
    if (!LogPathIn(r.entryFolder, r.entryLog, sizeof r.entryLog))
        r.entryFolder[0] = '\0';
    if (!LogPathIn(r.legacyFolder, r.legacyLog, sizeof r.legacyLog))
        r.legacyFolder[0] = '\0';
    r.fromEntryFolder = r.entryFolder[0] && SameFullPath(r.sourceFolder, r.entryFolder);
    r.fromLegacyFolder = r.legacyFolder[0] && SameFullPath(r.sourceFolder, r.legacyFolder);
    // The entry's uninstaller never reads the pack's log: a user can shape the pack folder.
    if (!r.fromEntryFolder && !r.fromLegacyFolder)
        CopyText(r.packFolder, sizeof r.packFolder, r.sourceFolder);
    LogPathIn(r.packFolder, r.packLog, sizeof r.packLog);
    return found;
}
