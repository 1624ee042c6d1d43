// The pack's entry in Programs and Features and the uninstaller it runs: a copy kept
// where only administrators can write, with its own log, which uninstalls whatever
// became of the pack folder; and a file that another volume still lists stays.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kScriptWait = 30000;

class Entry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        RegisterHost(Edition::Orlen, host.Path(), "5.0.3120\r\n");
    }
    void TearDown() override { ClearInstalledPacks(); }
    static std::string Shared(const std::string& name) { return CommonData() + "\\Vantorix\\Lumivue\\" + name; }
    // The script of an uninstall run from the uninstall folder takes the program and the folder.
    static void ExpectUninstallFolderGone()
    {
        EXPECT_TRUE(WaitUntil([] { return !PathExists(UninstallFolder()); }, kScriptWait));
    }

    TempFolder host{"host"};
};

TEST_F(Entry, EntryRunsItsOwnCopyWhichUninstallsWhateverBecameOfThePackFolder)
{
    TempPack pack;
    pack.Write("styles_orlen\\Sunset.fvh", "style one");
    pack.Write("styles_orlen\\Dawn.fvh", std::string(3000, 'd'));
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    // A repair that installs less: the size still counts the earlier file, listed and there.
    DeleteFileA(pack.Join("styles_orlen\\Dawn.fvh").c_str());
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    ExpectUninstallEntry(pack.Path(), 3);
    // The pack folder goes; the entry's uninstaller still removes everything.
    DeleteTree(pack.Path());
    EXPECT_EQ(RunSilently(UninstallFolder(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_FALSE(PathExists(Shared("Styles\\Dawn.lvs")));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    ExpectUninstallFolderGone();
}

TEST_F(Entry, UninstallFromThePackFolderTakesBothLogsAndTheEntrysCopy)
{
    TempPack pack;
    pack.Write("styles_orlen\\Sunset.fvh", "style one");
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    EXPECT_EQ(RunSilently(pack.Path(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_FALSE(PathExists(pack.Join("install.log")));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    ExpectUninstallFolderGone();
}

TEST_F(Entry, FileAnotherVolumeStillListsStaysUntilThatVolumeGoes)
{
    TempPack volume3("volumeName=Volume 3\r\n"), volume4("volumeName=Volume 4\r\n");
    volume3.Write("styles_orlen\\Meadow.fvh", "meadow");
    volume3.Write("styles_orlen\\Three.fvh", "three");
    volume4.Write("styles_orlen\\Meadow.fvh", "meadow");
    ASSERT_EQ(RunSilently(volume3.Path(), "setup.exe", "/S"), 0u);
    ASSERT_EQ(RunSilently(volume4.Path(), "setup.exe", "/S"), 0u);
    EXPECT_EQ(RunSilently(volume3.Path(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Three.lvs")));
    EXPECT_EQ(ReadWholeFile(Shared("Styles\\Meadow.lvs")), "meadow");
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    EXPECT_EQ(RunSilently(volume4.Path(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Meadow.lvs")));
}

}  // namespace
}  // namespace lvfx
