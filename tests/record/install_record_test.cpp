// The install record: every name and path of the install, worked out once from the
// program's own path, the volume's name and, for the entry's uninstaller, the entry.
#include <string>

#include "record/install_record.h"
#include "record/uninstall_entry.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {
namespace {

// The entry name each test here expects for this volume, and its key: UNINSTALL_KEY and the name
// joined by one backslash.
const std::string kEntry = "Lumivue Effects Pack - Volume 3";
const std::string kEntryKey = std::string(UNINSTALL_KEY) + "\\" + kEntry;

// Record reads installerState->record, which each FillRecord call rewrites; LegacyFolder is the
// entry's older folder under the common data folder.
class InstallRecordTest : public StateTest {
protected:
    static const InstallRecord& Record() { return installerState->record; }
    static std::string LegacyFolder() { return CommonData() + "\\Vantorix\\Uninstall\\" + kEntry; }
};

TEST_F(InstallRecordTest, InstallModeNamesEveryPathFromTheProgramsFolderAndTheVolume)
{
    TempPack pack;
    // Filled as for setup.exe run from the temporary pack, so the pack is both the source folder
    // and the pack folder, and its install.log is the pack log.
    FillRecord(pack.Path());
    const InstallRecord& r = Record();
    EXPECT_EQ(std::string(r.ownPath), pack.Join("setup.exe"));
    EXPECT_EQ(std::string(r.sourceFolder), pack.Path());
    EXPECT_EQ(std::string(r.fileName), "setup.exe");
    EXPECT_EQ(std::string(r.entryName), kEntry);
    EXPECT_EQ(std::string(r.entryKey), kEntryKey);
    EXPECT_EQ(std::string(r.programFiles), ProgramFiles());
    EXPECT_EQ(std::string(r.entryFolder), UninstallFolder());
    EXPECT_EQ(std::string(r.entryLog), UninstallFolder() + "\\install.log");
    EXPECT_EQ(std::string(r.legacyFolder), LegacyFolder());
    EXPECT_EQ(std::string(r.legacyLog), LegacyFolder() + "\\install.log");
    EXPECT_EQ(std::string(r.packFolder), pack.Path());
    EXPECT_EQ(std::string(r.packLog), pack.Join("install.log"));
    // Neither flag is set when the program runs from a pack, so their sum must be zero.
    EXPECT_EQ(r.fromEntryFolder + r.fromLegacyFolder, 0);
    EXPECT_EQ(std::string(r.commonData), CommonData());
    EXPECT_EQ(std::string(r.sharedStyles), CommonData() + "\\Vantorix\\Lumivue\\Styles");
    EXPECT_EQ(std::string(r.sharedTransitions), CommonData() + "\\Vantorix\\Lumivue\\Transitions");
}

// The entry's uninstaller, in either of its folders, never reads the pack's log.
TEST_F(InstallRecordTest, TheEntrysUninstallerKnowsNoPackFolder)
{
    // The same record filled as the entry's uninstall.exe: each of its two folders sets its own
    // flag and leaves the pack fields empty.
    FillRecord(UninstallFolder(), "uninstall.exe");
    EXPECT_EQ(Record().fromEntryFolder, 1);
    EXPECT_EQ(std::string(Record().packLog), "");
    FillRecord(LegacyFolder(), "uninstall.exe");
    EXPECT_EQ(Record().fromLegacyFolder, 1);
    EXPECT_EQ(std::string(Record().packFolder), "");
}

// Program Files as the registry says, else C:\Program Files; never a cut path.
TEST_F(InstallRecordTest, ProgramFilesFollowsTheRegistryOrFallsBack)
{
    const char currentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    RegistryValueGuard guard(HKEY_LOCAL_MACHINE, currentVersion, "ProgramFilesDir");
    const std::string tail = "\\Vantorix\\" + kEntry;
    const std::string tooLong = "D:\\" + std::string(240, 'p');
    const struct {
        const char* value;  // null: a number
        std::string folder;
    } cases[] = {{"D:\\Apps\\", "D:\\Apps" + tail}, {"D:\\Apps", "D:\\Apps" + tail},
                 {"", "C:\\Program Files" + tail}, {nullptr, "C:\\Program Files" + tail}, {tooLong.c_str(), ""}};
    // A trailing backslash or none gives the same folder; an empty string, or a value that is not
    // a string, falls back to C:\Program Files.
    for (const auto& test : cases) {
        if (test.value)
            SetRegistryString(HKEY_LOCAL_MACHINE, currentVersion, "ProgramFilesDir", test.value);
        else
            SetRegistryDword(HKEY_LOCAL_MACHINE, currentVersion, "ProgramFilesDir", 0x433a5c41);
        // The folder passed is empty; only entryFolder, which follows Program Files, is checked.
        FillRecord("");
        EXPECT_EQ(std::string(Record().entryFolder), test.folder) << (test.value ? test.value : "a number");
    }
}

TEST_F(InstallRecordTest, WhatDoesNotFitOrHasNoFormIsNeverCut)
{
    InstallRecord record = {};
    // 3 + 300 + 10 = 313 characters, past MAX_PATH: SetOwnPath fails with the range error and sets
    // no source folder.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\setup.exe";
    EXPECT_EQ(SetOwnPath(&record, deep.c_str()), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_STREQ(record.sourceFolder, "");
    // Only when the ANSI code page is not UTF-8 can this character lack a form in it; the call
    // then fails, yet the folder is still set with ? in the character's place.
    if (GetACP() != CP_UTF8) {
        EXPECT_EQ(SetOwnPath(&record, L"C:\\\x3A9\\setup.exe"), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        EXPECT_STREQ(record.sourceFolder, "C:\\?");
    }
    char out[MAX_PATH];
    // The 253 characters of the folder and the 12 of \install.log come to 265, past MAX_PATH, so
    // no log path is written.
    EXPECT_EQ(LogPathIn(("C:\\" + std::string(250, 'f')).c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    // Without a name, no key is touched: the uninstall key's own values stay.
    RegistryValueGuard guard(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, "DisplayName");
    SetRegistryString(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, "DisplayName", "kept");
    RemoveRegistryEntries(InstallRecord{});
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, "DisplayName"), "kept");
}

}  // namespace
}  // namespace lvfx
