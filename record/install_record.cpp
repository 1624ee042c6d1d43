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
    const int named = NameFromWide(modulePath, record->ownPath, sizeof record->ownPath);
    const DWORD error = record->ownPath[0] ? ERROR_NO_UNICODE_TRANSLATION : ERROR_FILENAME_EXCED_RANGE;
    CopyText(record->sourceFolder, sizeof record->sourceFolder, record->ownPath);
    SplitModulePath(record->sourceFolder, record->fileName, sizeof record->fileName);
    if (!named)
        SetLastError(error);
    return named;
}

int EntryFolderOf(const char* commonData, const char* entryName, char* out, size_t size)
{
    return FormatText(out, size, "%s\\Vantorix\\Uninstall\\%s", commonData, entryName) && strlen(out) < MAX_PATH;
}

int LogPathIn(const char* folder, char* out, size_t size)
{
    if (folder[0] && FormatText(out, size, "%s\\" INSTALL_LOG_NAME, folder) && strlen(out) < MAX_PATH)
        return 1;
    if (size > 0)
        out[0] = '\0';
    return 0;
}

// The pack folder the entry's install was made from (its InstallLocation), read as a
// string, terminated, or not at all.
static void ReadInstallLocation(const char* entryKey, char* out, size_t size)
{
    DWORD length = static_cast<DWORD>(size);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, entryKey, "InstallLocation", RRF_RT_REG_SZ, nullptr, out, &length) !=
        ERROR_SUCCESS)
        out[0] = '\0';
}

// <Program Files>\Vantorix\<entryName>\install.log, C:\Program Files standing in for a
// Program Files folder the registry does not tell. Returns 0 with failure set when the
// registry could not be read at all.
static int FindProgramFilesLog(InstallRecord* record, Failure* failure)
{
    char programFiles[MAX_PATH] = "";
    HKEY opened;
    LONG opening = RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", &opened);
    if (opening == ERROR_SUCCESS) {
        ScopedKey key(opened);
        DWORD type = 0;
        DWORD size = sizeof programFiles - 1;  // room for a terminator the value may lack
        LONG result = RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, &type,
                                       reinterpret_cast<BYTE*>(programFiles), &size);
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
            programFiles[size < sizeof programFiles ? size : sizeof programFiles - 1] = '\0';
        else
            programFiles[0] = '\0';
    }
    if (programFiles[0] == '\0') {
        Trace("PROGRAMS NOT DEFINED");
        CopyText(programFiles, sizeof programFiles, "C:\\Program Files");
    }
    const char* separator = programFiles[strlen(programFiles) - 1] == '\\' ? "" : "\\";
    char folder[MAX_PATH];
    if (!FormatText(folder, sizeof folder, "%s%sVantorix\\%s", programFiles, separator, record->entryName) ||
        !LogPathIn(folder, record->programFilesLog, sizeof record->programFilesLog))
        record->programFilesLog[0] = '\0';
    if (opening == ERROR_SUCCESS)
        return 1;
    return Fail(failure, static_cast<unsigned long>(opening), 1, "Could not get program files location");
}

int CompleteInstallRecord(InstallRecord* record, int uninstallMode, Failure* failure)
{
    InstallRecord& r = *record;
    FormatText(r.entryName, sizeof r.entryName, "%s - %s", PRODUCT_NAME, r.volumeName);
    FormatText(r.entryKey, sizeof r.entryKey, "%s\\%s", UNINSTALL_KEY, r.entryName);
    GetCommonDataFolder(r.commonData);
    GetEffectDataFolder("Styles", r.sharedStyles);
    GetEffectDataFolder("Transitions", r.sharedTransitions);
    if (!r.commonData[0] || !EntryFolderOf(r.commonData, r.entryName, r.entryFolder, sizeof r.entryFolder) ||
        !LogPathIn(r.entryFolder, r.entryLog, sizeof r.entryLog))
        r.entryFolder[0] = r.entryLog[0] = '\0';
    r.fromEntryFolder = r.entryFolder[0] && SameFullPath(r.sourceFolder, r.entryFolder);
    // The entry's copy of the uninstaller reads the pack's log too, wherever the pack is.
    if (uninstallMode && r.fromEntryFolder)
        ReadInstallLocation(r.entryKey, r.packFolder, sizeof r.packFolder);
    else
        CopyText(r.packFolder, sizeof r.packFolder, r.sourceFolder);
    LogPathIn(r.packFolder, r.packLog, sizeof r.packLog);
    return FindProgramFilesLog(record, failure);
}
