#include "uninstall/uninstall_entry.h"

#include <windows.h>
#include <string.h>

#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"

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

int WriteUninstallEntry(const char* programName, const char* volumeName, const char* sourceFolder,
                        unsigned long long bytesInstalled)
{
    char entryName[1024], uninstaller[MAX_PATH], command[MAX_PATH + 8], text[MAX_PATH + 8];
    if (!FormatText(entryName, sizeof entryName, "%s - %s", programName, volumeName) ||
        strlen(entryName) > MAX_KEY_NAME ||
        !FormatText(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", sourceFolder)) {
        Trace("No uninstall entry: its name or the uninstaller's path is too long");
        return 0;
    }
    // The entry must lead somewhere: a pack shipped without uninstall.exe gets this
    // program under that name.
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    if (GetFileAttributesA(uninstaller) == INVALID_FILE_ATTRIBUTES && length > 0 && length < sizeof self &&
        !CopyFileA(self, uninstaller, TRUE))
        TraceError("Could not place uninstall.exe", GetLastError());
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
    SetNumber(key, "EstimatedSize", static_cast<DWORD>((bytesInstalled + 1023) / 1024));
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
