// The pack's entry in Programs and Features and the uninstaller it runs: a copy kept
// where only administrators can write, with its own log, which uninstalls whatever
// became of the pack folder and trusts nothing a user could shape (the pack's log, an
// earlier version's entry folder, the pack folder after the program's end); and a file
// that another volume still lists stays.
#include <string>
#include <vector>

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

const std::string kLegacyFolder = "\\Vantorix\\Uninstall\\Lumivue Effects Pack - Volume 3";

// Lines a user could plant in the pack's log or in a folder made where an earlier
// version kept the entry: the entry's uninstaller reads neither.
TEST_F(Entry, EntryTrustsNeitherThePacksLogNorAFolderAUserMadeBeforehand)
{
    TempPack pack;
    pack.Write("styles_orlen\\Sunset.fvh", "style one");
    WriteWholeFile(Shared("Styles\\Other.lvs"), "another pack's");
    const std::string legacy = CommonData() + kLegacyFolder;
    WriteWholeFile(legacy + "\\uninstall.exe", "the user's");
    WriteWholeFile(legacy + "\\install.log", "*" + Shared("Styles\\Other.lvs") + "\r\n");
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(legacy));  // the entry has moved
    pack.Write("install.log", pack.Read("install.log") + "*" + Shared("Styles\\Other.lvs") + "\r\n");
    EXPECT_EQ(RunSilently(UninstallFolder(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_EQ(ReadWholeFile(Shared("Styles\\Other.lvs")), "another pack's");
    ExpectUninstallFolderGone();
}

// A file in use keeps the entry, its log and its uninstaller for a later run; nothing the
// pack's log alone lists holds the entry up.
TEST_F(Entry, FileInUseKeepsTheEntryForALaterRunToComplete)
{
    TempPack pack;
    pack.Write("styles_orlen\\Sunset.fvh", "style one");
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    {
        HANDLE held = CreateFileA(Shared("Styles\\Sunset.lvs").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        EXPECT_EQ(RunSilently(UninstallFolder(), "uninstall.exe", "/S"), 21u);
        CloseHandle(held);
    }
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    EXPECT_TRUE(PathExists(UninstallFolder() + "\\install.log"));
    pack.Write("install.log", pack.Read("install.log") + "*" + Shared("Styles\\Held.lvs") + "\r\n");
    HANDLE held = CreateFileA(Shared("Styles\\Held.lvs").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(RunSilently(UninstallFolder(), "uninstall.exe", "/S"), 0u);
    CloseHandle(held);
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    ExpectUninstallFolderGone();
}

// A repair ended abruptly at any moment, in its copy or in the logs' swap, leaves each
// log whole, listing every file on disk; the entry's uninstaller then removes them all.
TEST_F(Entry, RepairKilledAtAnyMomentLeavesWholeLogsThatAnUninstallCompletes)
{
    TempPack pack;
    for (int i = 0; i < 200; ++i)
        pack.Write("styles_orlen\\Style " + std::to_string(i) + ".fvh", "style " + std::to_string(i));
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    for (DWORD delay = 0; delay <= 600; delay += 50) {
        // Half the pack changed: those files are replaced, the others stay.
        for (int i = 0; i < 200; i += 2)
            pack.Write("styles_orlen\\Style " + std::to_string(i) + ".fvh", "repair " + std::to_string(delay));
        ProductRun run(pack.Path(), "setup.exe", "/S");
        Sleep(delay);
        run.Kill();
        for (const std::string& log : {pack.Join("install.log"), UninstallFolder() + "\\install.log"}) {
            const std::string text = ReadWholeFile(log);
            ASSERT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << log << " after " << delay;
            for (const std::string& name : EntryOrder(Shared("Styles")))
                EXPECT_NE(text.find("*" + Shared("Styles\\" + name) + "\r\n"), std::string::npos)
                    << name << " not in " << log << " after " << delay;
        }
    }
    // What an end in a log's swap, or before a new file's rename, leaves in the entry's folder.
    for (const char* left : {"\\install.log.new", "\\~lvfx0123456789abcdef.tmp"})
        WriteWholeFile(UninstallFolder() + left, "cut short");
    EXPECT_EQ(RunSilently(UninstallFolder(), "uninstall.exe", "/S"), 0u);
    EXPECT_EQ(EntryOrder(Shared("Styles")).size(), 0u);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    ExpectUninstallFolderGone();
}

// While the last box is open, and after the program's end, the pack folder is no path the
// script acts on: the uninstaller has left it, and holds it until then.
TEST_F(Entry, NothingActsOnThePackFolderOnceTheUninstallerHasEnded)
{
    TempPack pack;
    pack.Write("styles_orlen\\Sunset.fvh", "style one");
    TempFolder victim("victim");
    victim.Write("uninstall.exe", "the victim's");
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    // Started as a tool would start it: its current folder is not the pack's.
    TempFolder elsewhere("elsewhere");
    ProductRun run(pack.Path(), "uninstall.exe", "", "", true, "", elsewhere.Path());
    MessageBoxInfo box;
    ASSERT_TRUE(AnswerYesThenWaitForTheNextBox(run.Pid(), kScriptWait, &box));
    EXPECT_EQ(box.caption, "Complete");
    const bool moved = MoveFileExA(pack.Path().c_str(), (pack.Path() + ".away").c_str(), 0);
    if (moved)
        MakeLink(pack.Path(), victim.Path());
    AnswerMessageBox(box.window, IDOK);
    DWORD code = 1;
    EXPECT_TRUE(run.WaitForExit(kScriptWait, &code));
    ExpectUninstallFolderGone();
    EXPECT_TRUE(WaitUntil([] { return Scripts().empty(); }, kScriptWait));
    EXPECT_FALSE(moved);
    EXPECT_EQ(victim.Read("uninstall.exe"), "the victim's");
    if (moved) {
        RemoveLink(pack.Path());
        MoveFileExA((pack.Path() + ".away").c_str(), pack.Path().c_str(), 0);
    }
}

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
    // Two uninstalls in quick succession: each run's script has a name of its own.
    const std::string vendor = ProgramFiles() + "\\Vantorix\\Lumivue Effects Pack - Volume ";
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(vendor + "3") && !PathExists(vendor + "4"); }, kScriptWait));
}

}  // namespace
}  // namespace lvfx
