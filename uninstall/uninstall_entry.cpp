#include "uninstall/uninstall_entry.h"

#include <windows.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/text.h"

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

int WriteUninstallEntry(unsigned long long bytesInstalled)
{
    const InstallerState* state = installerState;
    char entryName[1024], uninstaller[MAX_PATH], command[MAX_PATH + 8], text[MAX_PATH + 8];
    if (!FormatText(entryName, sizeof entryName, "%s - %s", state->programName, state->volumeName) ||
        strlen(entryName) > MAX_KEY_NAME ||
        !FormatText(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", state->sourceFolder)) {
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
    HKEY uninstallKey, key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &uninstallKey,
                        nullptr) != ERROR_SUCCESS)
        return 0;
    LONG result = RegCreateKeyExA(uninstallKey, entryName, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegCloseKey(uninstallKey);
    if (result != ERROR_SUCCESS) {
        TraceError("Could not write the uninstall entry", static_cast<unsigned long>(result));
        return 0;
    }
    SetText(key, "DisplayName", entryName);
    FormatText(command, sizeof command, "\"%s\"", uninstaller);
    SetText(key, "UninstallString", command);
    FormatText(command, sizeof command, "\"%s\" /S", uninstaller);
    SetText(key, "QuietUninstallString", command);
    SetText(key, "Publisher", "Vantorix");
    FormatText(text, sizeof text, "%s,0", uninstaller);
    SetText(key, "DisplayIcon", text);
    SetText(key, "InstallLocation", state->sourceFolder);
    SetNumber(key, "EstimatedSize", static_cast<DWORD>((bytesInstalled + 1023) / 1024));
    SetNumber(key, "NoModify", 1);
    SetNumber(key, "NoRepair", 1);
    RegCloseKey(key);
    Trace("Uninstall entry written: %s", entryName);
    return 1;
}

int RemoveRegistryEntries(const char* programName, const char* volumeName)
{
    char entryName[1024];
    if (!FormatText(entryName, sizeof entryName, "%s - %s", programName, volumeName))
        return 1;  // no name of ours can be formed: nothing is touched
    HKEY key;
    // The entry's key is opened below the uninstall key: a name of up to 255
    // characters is then never part of a longer path.
    if (strlen(entryName) <= MAX_KEY_NAME && RegOpenKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, &key) == ERROR_SUCCESS) {
        HKEY entry;
        if (RegOpenKeyA(key, entryName, &entry) == ERROR_SUCCESS) {
            RegDeleteValueA(entry, "DisplayName");
            RegDeleteValueA(entry, "UninstallString");
            RegCloseKey(entry);
        }
        // Takes the key's other values with it; a key with subkeys of its own stays.
        RegDeleteKeyA(key, entryName);
        RegCloseKey(key);
    }
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vantorix Media Sources", &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, entryName);
        RegCloseKey(key);
    }
    return 1;
}
