#include "uninstall/uninstall_entry.h"

#include <windows.h>
#include <string.h>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/effect_folders.h"
#include "uninstall/log_reader.h"

// The registry refuses longer key names; a cut name could name another product's key.
static const size_t MAX_KEY_NAME = 255;
static const char UNINSTALL_KEY[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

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
    LONG result = RegCreateKeyExA(uninstallKey.Get(), entryName, 0, nullptr, 0, KEY_WRITE, nullptr, &entry, nullptr);
    if (result == ERROR_SUCCESS)
        return entry;
    TraceError("Could not write the uninstall entry", static_cast<unsigned long>(result));
    return nullptr;
}

int EntryName(const char* programName, const char* volumeName, char* out, size_t size)
{
    return FormatText(out, size, "%s - %s", programName, volumeName) && strlen(out) <= MAX_KEY_NAME;
}

int UninstallFolderOf(const char* entryName, char* out, size_t size)
{
    char common[MAX_PATH];
    return GetCommonDataFolder(common) && FormatText(out, size, "%s\\Vantorix\\Uninstall\\%s", common, entryName) &&
           strlen(out) < MAX_PATH;
}

int InstalledFrom(const char* entryName, char* out, size_t size)
{
    char key[MAX_PATH + 64];
    DWORD length = static_cast<DWORD>(size);
    // Read as a string, terminated, or not at all.
    return FormatText(key, sizeof key, "%s\\%s", UNINSTALL_KEY, entryName) &&
           RegGetValueA(HKEY_LOCAL_MACHINE, key, "InstallLocation", RRF_RT_REG_SZ, nullptr, out, &length) ==
               ERROR_SUCCESS &&
           out[0] != '\0';
}

// The setup file of the entry's uninstaller: the volume's name, which the uninstaller
// reads at its start as every copy of this program does.
static int WriteSetupFile(const char* folder, const char* volumeName)
{
    char path[MAX_PATH], line[1024], encoded[3 * sizeof line];
    if (!FormatText(path, sizeof path, "%s\\setup.lvf", folder) ||
        !FormatText(line, sizeof line, "volumeName=%s\r\n", volumeName) || !EncodeUtf8(line, encoded, sizeof encoded))
        return 0;
    FILE* file = OpenStreamWithoutLink(path, "wb", CREATE_ALWAYS);
    if (!file)
        return 0;
    int written = fputs(encoded, file) >= 0;
    return fclose(file) == 0 && written;
}

// Places this program as uninstall.exe in folder, with its setup file.
static int PlaceUninstaller(const char* folder, const char* uninstaller, const char* volumeName)
{
    char self[MAX_PATH], common[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    return length > 0 && length < sizeof self && GetCommonDataFolder(common) && MakeFolders(common, folder, 1) &&
           CopyFileA(self, uninstaller, FALSE) && WriteSetupFile(folder, volumeName);
}

int WriteUninstallEntry(const char* programName, const char* volumeName, const char* sourceFolder)
{
    char entryName[1024], folder[MAX_PATH], uninstaller[MAX_PATH], command[MAX_PATH + 8], text[MAX_PATH + 8];
    if (!EntryName(programName, volumeName, entryName, sizeof entryName) ||
        !UninstallFolderOf(entryName, folder, sizeof folder) ||
        !FormatText(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", folder)) {
        Trace("No uninstall entry: its name or the uninstaller's path is too long");
        return 0;
    }
    if (!PlaceUninstaller(folder, uninstaller, volumeName)) {
        TraceError("No uninstall entry: could not place uninstall.exe", GetLastError());
        return 0;
    }
    ScopedKey entry(CreateEntryKey(entryName));
    if (!entry.Valid())
        return 0;
    HKEY key = entry.Get();
    SetText(key, "DisplayName", entryName);
    FormatText(command, sizeof command, "\"%s\"", uninstaller);
    SetText(key, "UninstallString", command);
    FormatText(command, sizeof command, "\"%s\" /S", uninstaller);
    SetText(key, "QuietUninstallString", command);
    SetText(key, "Publisher", "Vantorix");
    FormatText(text, sizeof text, "%s,0", uninstaller);
    SetText(key, "DisplayIcon", text);
    SetText(key, "InstallLocation", sourceFolder);
    FormatText(text, sizeof text, "%s\\install.log", folder);
    SetNumber(key, "EstimatedSize", static_cast<DWORD>((ListedBytes(text) + 1023) / 1024));
    SetNumber(key, "NoModify", 1);
    SetNumber(key, "NoRepair", 1);
    Trace("Uninstall entry written: %s", entryName);
    return 1;
}

int RemoveRegistryEntries(const char* programName, const char* volumeName)
{
    char entryName[1024];
    if (!FormatText(entryName, sizeof entryName, "%s - %s", programName, volumeName))
        return 1;  // no name of ours can be formed: nothing is touched
    HKEY opened;
    // The entry's key is opened below the uninstall key: a name of up to 255
    // characters is then never part of a longer path.
    if (strlen(entryName) <= MAX_KEY_NAME && RegOpenKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, &opened) == ERROR_SUCCESS) {
        ScopedKey key(opened);
        if (RegOpenKeyA(key.Get(), entryName, &opened) == ERROR_SUCCESS) {
            ScopedKey entry(opened);
            RegDeleteValueA(entry.Get(), "DisplayName");
            RegDeleteValueA(entry.Get(), "UninstallString");
        }
        // Takes the key's other values with it; a key with subkeys of its own stays.
        RegDeleteKeyA(key.Get(), entryName);
    }
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vantorix Media Sources", &opened) == ERROR_SUCCESS) {
        ScopedKey key(opened);
        RegDeleteValueA(key.Get(), entryName);
    }
    return 1;
}
