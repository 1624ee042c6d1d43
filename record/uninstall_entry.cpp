#include "record/uninstall_entry.h"

#include <windows.h>
#include <string.h>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "record/install_record.h"
#include "record/log_file.h"
#include "record/version_text.h"

#include "program_version.h"

// The registry refuses key names of more than 255 characters; a cut name could name
// another product's key.
static_assert(sizeof PRODUCT_NAME - 1 + 3 + MAX_VOLUME_NAME <= 255, "an entry's name must fit a registry key's");

static void SetText(HKEY key, const char* name, const char* value)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
}

static void SetNumber(HKEY key, const char* name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Opens (or makes) the entry's key below the uninstall key. Returns null when it cannot.
static HKEY CreateEntryKey(const char* entryName)
{
    HKEY opened, entry;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    ScopedKey uninstallKey(opened);
    LONG result = RegCreateKeyExA(uninstallKey.Get(), entryName, 0, nullptr, 0, KEY_WRITE | KEY_QUERY_VALUE, nullptr,
                                  &entry, nullptr);
    if (result == ERROR_SUCCESS)
        return entry;
    TraceError("Could not write the uninstall entry", static_cast<unsigned long>(result));
    return nullptr;
}

// The text value name of key in value (size bytes); empty when there is none that fits.
static void GetText(HKEY key, const char* name, char* value, DWORD size)
{
    DWORD type = 0, length = size - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &length) != ERROR_SUCCESS ||
        type != REG_SZ)
        length = 0;
    value[length] = '\0';  // a value stored without its end has none
}

// The values that tell which version is installed since when. A repair keeps the date
// of the first install; a version lower than the one installed still installs (the
// publisher may have withdrawn that one), and the log says so.
static void SetVersionValues(HKEY key, const InstallRecord& record)
{
    const char* version = record.packVersion[0] ? record.packVersion : PROGRAM_VERSION;
    char installed[VERSION_TEXT_SIZE], date[16];
    GetText(key, "DisplayVersion", installed, sizeof installed);
    if (IsVersionText(installed) && CompareVersions(version, installed) < 0)
        Trace("Version %s replaces the higher version %s", version, installed);
    SetText(key, "DisplayVersion", version);
    unsigned long major, minor;
    VersionMajorMinor(version, &major, &minor);
    SetNumber(key, "VersionMajor", major);
    SetNumber(key, "VersionMinor", minor);
    GetText(key, "InstallDate", date, sizeof date);
    if (strlen(date) != 8 || strspn(date, "0123456789") != 8) {
        SYSTEMTIME today;
        GetLocalTime(&today);
        FormatText(date, sizeof date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
        SetText(key, "InstallDate", date);
    }
}

// Puts the file made at made in place of path: never written in place, only ever
// replaced by a whole new file. The new one goes when it cannot.
static int RenameIntoPlace(const char* made, const char* path)
{
    if (MoveFileExA(made, path, MOVEFILE_REPLACE_EXISTING))
        return 1;
    const DWORD error = GetLastError();
    DeleteFileA(made);
    SetLastError(error);
    return 0;
}

// The setup file of the entry's uninstaller: the volume's name, which the uninstaller
// reads at its start as every copy of this program does.
static int WriteSetupFile(const char* folder, const char* volumeName)
{
    char path[PATH_SIZE], made[PATH_SIZE], line[1024], encoded[3 * sizeof line];
    if (!FormatText(path, sizeof path, "%s\\setup.lvf", folder) ||
        !RandomNameIn(folder, "~lvfx", ".tmp", made, sizeof made) ||
        !FormatText(line, sizeof line, "volumeName=%s\r\n", volumeName) || !EncodeUtf8(line, encoded, sizeof encoded))
        return 0;
    FILE* file = OpenStreamWithoutLink(made, "wb", CREATE_NEW);
    if (!file)
        return 0;
    int written = fputs(encoded, file) >= 0;
    written = fclose(file) == 0 && written;
    if (!written)
        DeleteFileA(made);
    return written && RenameIntoPlace(made, path);
}

// Places this program as uninstall.exe in the entry's folder, with its setup file, each
// made new and renamed into place.
static int PlaceUninstaller(const InstallRecord& record, const char* uninstaller)
{
    FolderHold folder;
    char made[PATH_SIZE];
    return folder.Make(record.programFiles, record.entryFolder, 0) &&
           RandomNameIn(record.entryFolder, "~lvfx", ".tmp", made, sizeof made) &&
           CopyFileA(record.ownPath, made, TRUE) && RenameIntoPlace(made, uninstaller) &&
           WriteSetupFile(record.entryFolder, record.volumeName);
}

void RemoveEntryFolder(const char* root, const char* folder, int running)
{
    char path[PATH_SIZE];
    const char* const names[] = {"setup.lvf", running ? nullptr : UNINSTALLER_NAME, INSTALL_LOG_NAME};
    {
        FolderHold held;
        if (!folder[0] || !held.Hold(root, folder))
            return;
        for (const char* name : names) {
            if (name && FormatText(path, sizeof path, "%s\\%s", folder, name))
                DeleteLog(path);  // for the log, the new one too
        }
        // Files made new that an abrupt end left before their rename.
        WIN32_FIND_DATAA entry;
        ScopedFind search(FormatText(path, sizeof path, "%s\\~lvfx*.tmp", folder) ? FindFirstFileA(path, &entry)
                                                                                 : INVALID_HANDLE_VALUE);
        for (int more = search.Valid(); more; more = FindNextFileA(search.Get(), &entry)) {
            if (FormatText(path, sizeof path, "%s\\%s", folder, entry.cFileName))
                DeleteFileA(path);
        }
    }
    // Its parent held meanwhile: the folder's own name cannot be pointed elsewhere.
    const char* slash = strrchr(folder, '\\');
    FolderHold parent;
    if (slash && FormatText(path, sizeof path, "%.*s", static_cast<int>(slash - folder), folder) &&
        parent.Hold(root, path))
        RemoveDirectoryA(folder);
}

int WriteUninstallEntry(const InstallRecord& record, unsigned long long bytes)
{
    char uninstaller[PATH_SIZE], command[PATH_SIZE + 8], text[PATH_SIZE + 8];
    if (!record.entryFolder[0] ||
        !FormatText(uninstaller, sizeof uninstaller, "%s\\" UNINSTALLER_NAME, record.entryFolder)) {
        Trace("No uninstall entry: its name or the uninstaller's path is too long");
        return 0;
    }
    if (!PlaceUninstaller(record, uninstaller)) {
        TraceError("No uninstall entry: could not place uninstall.exe", GetLastError());
        return 0;
    }
    ScopedKey entry(CreateEntryKey(record.entryName));
    if (!entry.Valid())
        return 0;
    HKEY key = entry.Get();
    SetText(key, "DisplayName", record.entryName);
    FormatText(command, sizeof command, "\"%s\"", uninstaller);
    SetText(key, "UninstallString", command);
    FormatText(command, sizeof command, "\"%s\" /S", uninstaller);
    SetText(key, "QuietUninstallString", command);
    SetText(key, "Publisher", "Vantorix");
    FormatText(text, sizeof text, "%s,0", uninstaller);
    SetText(key, "DisplayIcon", text);
    // The folder of the entry's own uninstaller: what the entry removes lies elsewhere.
    SetText(key, "InstallLocation", record.entryFolder);
    SetVersionValues(key, record);
    SetNumber(key, "EstimatedSize", static_cast<DWORD>((bytes + 1023) / 1024));
    SetNumber(key, "NoModify", 1);
    SetNumber(key, "NoRepair", 1);
    Trace("Uninstall entry written: %s", record.entryName);
    // Moved: an earlier version's folder of the entry goes, with what it held.
    RemoveEntryFolder(record.commonData, record.legacyFolder, 0);
    return 1;
}

int RemoveRegistryEntries(const InstallRecord& record)
{
    // No name: the calls below would reach the uninstall key itself.
    if (!record.entryName[0])
        return 1;
    HKEY opened;
    // The entry's key is opened below the uninstall key, by its name alone.
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, &opened) == ERROR_SUCCESS) {
        ScopedKey key(opened);
        if (RegOpenKeyA(key.Get(), record.entryName, &opened) == ERROR_SUCCESS) {
            ScopedKey entry(opened);
            RegDeleteValueA(entry.Get(), "DisplayName");
            RegDeleteValueA(entry.Get(), "UninstallString");
        }
        // Takes the key's other values with it; a key with subkeys of its own stays.
        RegDeleteKeyA(key.Get(), record.entryName);
    }
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vantorix Media Sources", &opened) == ERROR_SUCCESS) {
        ScopedKey key(opened);
        RegDeleteValueA(key.Get(), record.entryName);
    }
    return 1;
}
