/*
 * Seeds, reads and removes registry keys and values for the tests, and checks what an install of
 * the real executable leaves behind. Each helper opens its own handle, does one job and closes the
 * handle, so no state carries over between calls. RegistryText and RegistryNumber both go through
 * RegistryBytes, which reports a missing key or value as empty bytes with type 0.
 * ClearInstalledPacks, ExpectUninstallEntry and the host helpers build on these with fixed key
 * names under HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT. RegistryValueGuard saves one value in its
 * constructor and restores or deletes it in its destructor.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <string.h>

namespace lvfx {

void CreateRegistryKey(HKEY root, const std::string& key, REGSAM view)
{
    HKEY handle;
    // The view flag is joined into the access mask, so the key lands in the 32-bit or 64-bit view
    // as asked; a key that already exists is simply opened. On failure the assertion returns from
    // this helper, not from the calling test.
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &handle, nullptr),
              ERROR_SUCCESS)
        << key;
    RegCloseKey(handle);
}

void SetRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                       DWORD type)
{
    HKEY handle;
    // Creates the key when it is missing, so a value can be seeded under a fresh path.
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS)
        << key;
    // The size counts the terminating NUL, which RegistryText later cuts off: "abc" is stored as 4
    // bytes.
    RegSetValueExA(handle, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
}

void SetRegistryDword(HKEY root, const std::string& key, const std::string& name, DWORD value)
{
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS)
        << key;
    // Stores the DWORD's 4 bytes in the machine's byte order, and RegistryNumber copies them back
    // unchanged.
    RegSetValueExA(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(handle);
}

void DeleteRegistryTree(HKEY root, const std::string& key, REGSAM view)
{
    HKEY handle;
    // RegDeleteTreeA with a null subkey empties the opened key of its subkeys and values but
    // leaves the key itself, hence the separate delete below.
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS | view, &handle) == ERROR_SUCCESS) {
        RegDeleteTreeA(handle, nullptr);
        RegCloseKey(handle);
    }
    // Removes the now empty key from the given view. When the key never existed, both steps fail
    // quietly, so clearing twice changes nothing.
    RegDeleteKeyExA(root, key.c_str(), view, 0);
}

bool RegistryKeyExists(HKEY root, const std::string& key)
{
    HKEY handle;
    // Any failure to open counts as absent, not only a missing key.
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool RegistryValueExists(HKEY root, const std::string& key, const std::string& name)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    // With null buffers the query only asks whether the value exists, without reading its data.
    bool found = RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return found;
}

// The value's bytes and type; empty with type 0 when it is missing.
static std::string RegistryBytes(HKEY root, const std::string& key, const std::string& name, DWORD* type)
{
    *type = 0;
    // A fixed 4096-byte buffer: size goes in as the capacity and comes back as the number of bytes
    // stored.
    std::string bytes(4096, '\0');
    DWORD size = static_cast<DWORD>(bytes.size());
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "";
    if (RegQueryValueExA(handle, name.c_str(), nullptr, type, reinterpret_cast<BYTE*>(&bytes[0]), &size) !=
        ERROR_SUCCESS)
        size = 0;
    RegCloseKey(handle);
    // Trims the buffer to what was read, for example 4 bytes for a DWORD.
    bytes.resize(size);
    return bytes;
}

std::string RegistryText(HKEY root, const std::string& key, const std::string& name)
{
    DWORD type;
    std::string bytes = RegistryBytes(root, key, name, &type);
    // A value of any other type, or a missing one, gives the marker text with the name in it, so a
    // comparison against an expected string fails visibly.
    if (type != REG_SZ)
        return "<no text " + name + ">";
    // Cuts at the first NUL, dropping the terminator that is stored with the text.
    return bytes.substr(0, bytes.find('\0'));
}

DWORD RegistryNumber(HKEY root, const std::string& key, const std::string& name)
{
    // All bits set is the answer for a missing value, a type other than REG_DWORD, or a size other
    // than 4 bytes.
    DWORD type, value = 0xFFFFFFFF;
    std::string bytes = RegistryBytes(root, key, name, &type);
    if (type == REG_DWORD && bytes.size() == sizeof value)
        memcpy(&value, bytes.data(), sizeof value);
    return value;
}

const std::string kUninstallEntryKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumivue Effects Pack - Volume 3";

void ClearInstalledPacks()
{
    // Ends any earlier uninstall script before the folders and entries are removed.
    EndUninstallScript();
    ClearHostInstallations();
    DeleteTree(CommonData() + "\\Vantorix");
    DeleteTree(ProgramFiles() + "\\Vantorix");
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallEntryKey);
    // Drops the trailing "3" of the key and appends "4", which gives the entry of "Lumivue Effects
    // Pack - Volume 4".
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallEntryKey.substr(0, kUninstallEntryKey.size() - 1) + "4");
}

std::string ProgramFiles()
{
    return RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
}

std::string UninstallFolder()
{
    return ProgramFiles() + "\\Vantorix\\Lumivue Effects Pack - Volume 3";
}

void ExpectUninstallEntry(const std::string& packFolder, DWORD kilobytes, const std::string& version)
{
    const HKEY root = HKEY_LOCAL_MACHINE;
    const std::string& key = kUninstallEntryKey;
    const std::string uninstaller = UninstallFolder() + "\\uninstall.exe";
    EXPECT_EQ(RegistryText(root, key, "DisplayName"), "Lumivue Effects Pack - Volume 3");
    EXPECT_EQ(RegistryText(root, key, "UninstallString"), "\"" + uninstaller + "\"");
    EXPECT_EQ(RegistryText(root, key, "QuietUninstallString"), "\"" + uninstaller + "\" /S");
    EXPECT_EQ(RegistryText(root, key, "Publisher"), "Vantorix");
    EXPECT_EQ(RegistryText(root, key, "DisplayIcon"), uninstaller + ",0");
    EXPECT_EQ(RegistryText(root, key, "InstallLocation"), UninstallFolder());
    EXPECT_EQ(RegistryText(root, key, "DisplayVersion"), version);
    // The version is split as text. For "1.2.3" major is "1" and rest is "2.3", so VersionMinor
    // must be 2. For "5" rest falls back to "0".
    const std::string major = version.substr(0, version.find('.'));
    EXPECT_EQ(RegistryNumber(root, key, "VersionMajor"), std::stoul(major));
    const std::string rest = version.size() > major.size() ? version.substr(major.size() + 1) : "0";
    EXPECT_EQ(RegistryNumber(root, key, "VersionMinor"), std::stoul(rest.substr(0, rest.find('.'))));
    const std::string date = RegistryText(root, key, "InstallDate");
    // Only the form of InstallDate is checked, eight digits, because the install day varies.
    EXPECT_TRUE(date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos) << date;
    EXPECT_EQ(RegistryNumber(root, key, "EstimatedSize"), kilobytes);
    EXPECT_EQ(RegistryNumber(root, key, "NoModify"), 1u);
    EXPECT_EQ(RegistryNumber(root, key, "NoRepair"), 1u);
    EXPECT_TRUE(PathExists(uninstaller));
    // The uninstall folder keeps its own setup file, which holds only the volume name.
    EXPECT_EQ(ReadWholeFile(UninstallFolder() + "\\setup.lvf"), "volumeName=Volume 3\r\n");
    // Its own log, line for line the pack's; nothing placed in the pack folder.
    EXPECT_EQ(ReadWholeFile(UninstallFolder() + "\\install.log"), ReadWholeFile(packFolder + "\\install.log"));
    EXPECT_FALSE(PathExists(packFolder + "\\uninstall.exe"));
}

RegistryValueGuard::RegistryValueGuard(HKEY root, std::string key, std::string name)
    : root_(root), key_(std::move(key)), name_(std::move(name))
{
    HKEY handle;
    // When the key cannot be read, existed_ stays false and the destructor deletes the value.
    if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return;
    DWORD size = 0;
    // The first query, with no buffer, returns only the size; the second fills data_ at that size.
    if (RegQueryValueExA(handle, name_.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
        data_.resize(size);
        RegQueryValueExA(handle, name_.c_str(), nullptr, &type_, data_.data(), &size);
        existed_ = true;
    }
    RegCloseKey(handle);
}

RegistryValueGuard::~RegistryValueGuard()
{
    HKEY handle;
    // Creates the key if it has gone, so restoring still works after a test deleted the whole key.
    // It also leaves an empty key behind when none existed before.
    if (RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (existed_)
        RegSetValueExA(handle, name_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
    else
        RegDeleteValueA(handle, name_.c_str());
    RegCloseKey(handle);
}

static const char* EditionKey(Edition edition)
{
    // Any edition other than Kestavo maps to Orlen's list.
    return edition == Edition::Kestavo ? "Lumivue Kestavo\\installationPath" : "Lumivue Orlen\\installationPath";
}

void RegisterHostInstallation(Edition edition, const std::string& folder, REGSAM view)
{
    std::string name = folder;
    // Turns the folder into a subkey name: "C:\Host\" becomes "C:$Host$".
    for (char& c : name)
        if (c == '\\')
            c = '$';
    CreateRegistryKey(HKEY_CLASSES_ROOT, std::string(EditionKey(edition)) + "\\" + name, view);
}

void RegisterHost(Edition edition, const std::string& folder, const char* version)
{
    // Only placeholder contents are written: "MZ" for the executable and the given text for the
    // version file.
    WriteWholeFile(folder + "\\lumivue.exe", "MZ");
    WriteWholeFile(folder + "\\version", version);
    // Adds the trailing backslash, so the registered subkey ends in "$".
    RegisterHostInstallation(edition, folder + "\\");
}

void ClearHostInstallations()
{
    // Both views are cleared because RegisterHostInstallation can write to either one.
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        DeleteRegistryTree(HKEY_CLASSES_ROOT, "Lumivue Kestavo", view);
        DeleteRegistryTree(HKEY_CLASSES_ROOT, "Lumivue Orlen", view);
    }
}

}  // namespace lvfx
