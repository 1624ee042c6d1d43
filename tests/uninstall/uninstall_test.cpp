// The uninstaller: the real executable run as uninstall.exe beside an install log,
// answered from the test; then the self-removal script under the command interpreter.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hosts/host_probe.h"
#include "tests/engine/engine_fixture.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;
// The script's loop waits for the program's end; the command interpreter starts slowly.
const DWORD kScriptWait = 30000;
const char kEntry[] = "Lumivue Effects Pack - Volume 3";
const std::string kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kEntryKey = kUninstallKey + "\\" + kEntry;
const std::string kSourcesKey = "SOFTWARE\\Vantorix Media Sources";

// The path with "/" for every "\\", as some tools write them.
std::string SlashesFor(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void ClearRegistry()
{
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kEntryKey);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kSourcesKey);
}

// Answers Yes to the uninstaller's question, then OK to the box that ends its run,
// which ends with 0 after "Complete", 21 after the warning that files are left; returns
// that last box.
MessageBoxInfo AnswerUninstall(ProductRun& run)
{
    MessageBoxInfo box, last;
    EXPECT_TRUE(AnswerYesThenWaitForTheNextBox(run.Pid(), kWait, &last, &box));
    EXPECT_EQ(box.caption, "Uninstall");
    AnswerMessageBox(last.window, IDOK);
    DWORD code = 1;
    EXPECT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, last.caption == "Complete" ? 0u : 21u);
    return last;
}

// Runs the product as uninstall.exe in folder, answered as AnswerUninstall does, and
// expects "Complete"; readOnly marks the copied executable read-only first.
void Uninstall(const std::string& folder, bool readOnly = false)
{
    ProductRun run(folder, "uninstall.exe");
    if (readOnly) {
        ASSERT_TRUE(SetFileAttributesA((folder + "\\uninstall.exe").c_str(), FILE_ATTRIBUTE_READONLY));
    }
    MessageBoxInfo box = AnswerUninstall(run);
    EXPECT_EQ(box.caption, "Complete");
    EXPECT_EQ(box.text, "Lumivue Effects Pack has been successfully uninstalled.");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

// The uninstaller leaves the pack's folder at once; after the program's end the script
// deletes it where it went (the entry's folder, which goes too), then itself.
void ExpectScriptDone(const std::string& folder, const std::string& entryFolder = UninstallFolder())
{
    EXPECT_FALSE(PathExists(folder + "\\uninstall.exe"));
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(entryFolder); }, kScriptWait));
    EXPECT_TRUE(WaitUntil([] { return Scripts().empty(); }, kScriptWait));
}

// A pack folder beside a host installation whose "styles" folder is data.
class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EndUninstallScript();
        ClearRegistry();
        ClearHostInstallations();
        RegisterHost(Edition::Orlen, host.Path(), "4.0.2500\r\n");
    }
    void TearDown() override
    {
        EndUninstallScript();
        ClearRegistry();
        ClearHostInstallations();
    }
    TempPack pack;
    TempFolder host{"host"};
    const std::string data = host.Join("styles");
};

// A real copy run of the engine writes the log; the uninstaller removes what it lists.
class UninstallAfterInstallTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        EndUninstallScript();
        ClearHostInstallations();
    }
    void TearDown() override
    {
        EndUninstallScript();
        ClearHostInstallations();
        EngineTest::TearDown();
    }
    // For the engine's run in this process and for the uninstaller's probe alike.
    void AddRegisteredHost(Edition edition, int build, const std::string& folder, const char* version)
    {
        AddHost(edition == Edition::Kestavo ? SKU_KESTAVO : SKU_ORLEN, build, folder + "\\");
        RegisterHost(edition, folder, version);
    }
};

TEST_F(UninstallAfterInstallTest, RemovesEveryFileTheInstallLoggedAndNothingElse)
{
    std::string oldHost = installRoot.Join("old host") + "\\";
    AddRegisteredHost(Edition::Kestavo, 3000, installRoot.Join("new host"), "5.0.3000\r\n");
    // Reads styles from its own "styles" folder.
    AddRegisteredHost(Edition::Orlen, 2500, installRoot.Join("old host"), "4.0.2500\r\n");
    AddContent("styles_kestavo", {"Gold Frame.fvh"});
    AddContent("styles_orlen", {"Sunset.fvh", "Film Strip.fvh"});
    AddContent("transitions_orlen", {"Wipe.fvv"});
    AddContent("transitions_kestavo", {"Ripple.fvv"});
    ASSERT_TRUE(RunWorker(false));
    ASSERT_EQ(result.outcome, RUN_DONE);
    std::vector<std::string> installed;
    for (const std::string& line : LogLines())
        installed.push_back(line.substr(1));
    ASSERT_GE(installed.size(), 7u);
    for (const std::string& file : installed)
        ASSERT_TRUE(PathExists(file)) << file;
    // Files the install did not put there.
    WriteWholeFile(SharedFolder("Styles\\Other Pack.lvs"), "another pack");
    WriteWholeFile(oldHost + "styles\\Own.lvs", "the user's own");

    Uninstall(pack.Path(), true);
    for (const std::string& file : installed)
        EXPECT_FALSE(PathExists(file)) << file;
    EXPECT_FALSE(PathExists(LogPath()));
    EXPECT_EQ(ReadWholeFile(SharedFolder("Styles\\Other Pack.lvs")), "another pack");
    EXPECT_EQ(ReadWholeFile(oldHost + "styles\\Own.lvs"), "the user's own");
    EXPECT_TRUE(PathExists(SharedFolder("Transitions")));
    EXPECT_TRUE(pack.Exists("styles_orlen\\Sunset.fvh"));

    // Read-only as it was, the uninstaller still goes; the pack's folder is not empty.
    ExpectScriptDone(pack.Path());
    EXPECT_TRUE(pack.Exists("setup.lvf"));
}

// The install ended abruptly (its process killed) at several moments of the copy, among
// small files and within a large one: every file of the pack on disk is in the log,
// and the uninstaller then leaves nothing of the pack.
TEST_F(UninstallAfterInstallTest, InstallKilledAnywhereLeavesOnlyLoggedFilesForTheUninstaller)
{
    TempFolder host("host");
    RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    std::vector<std::string> small;
    for (int i = 0; i < 60; ++i)
        small.push_back("Style " + std::to_string(i) + ".fvh");
    AddContent("styles_orlen", small, std::string(20000, 's'));
    for (const char* name : {"Reel 1.fvv", "Reel 2.fvv"})
        WriteSparseFile(pack.Join("transitions_orlen\\") + name, 200ull << 20);

    auto lines = [&] {
        std::string log = ReadWholeFile(LogPath());
        return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    };
    const std::string reel = SharedFolder("Transitions\\Reel ");
    const std::vector<std::function<bool()>> moments = {
        [&] { return lines() >= 1; },
        [&] { return lines() >= 30; },
        [&] { return ReadWholeFile(LogPath()).find("Reel") != std::string::npos; },
        [&] { return FileSize(reel + "1.lvt") + FileSize(reel + "2.lvt") >= (50ull << 20); },
    };
    const std::vector<std::string> folders = {SharedFolder("Styles"), SharedFolder("Transitions")};
    for (size_t moment = 0; moment < moments.size(); ++moment) {
        ClearSharedFolders();
        DeleteFileA(LogPath().c_str());
        {
            ProductRun run(pack.Path(), "setup.exe");
            ASSERT_NO_FATAL_FAILURE(WalkToTheCopy(WaitForTopWindow(run.Pid(), "installWindowClass", kWait)));
            ASSERT_TRUE(WaitUntil(moments[moment], kWait)) << moment;
            run.Kill();
        }
        std::vector<std::string> logged;
        for (const std::string& line : LogLines())
            logged.push_back(line.substr(1));
        for (const std::string& folder : folders) {
            for (const std::string& name : EntryOrder(folder))
                EXPECT_TRUE(std::find(logged.begin(), logged.end(), folder + "\\" + name) != logged.end())
                    << "moment " << moment << ": " << name << " is not in the log";
        }
        Uninstall(pack.Path());
        ExpectScriptDone(pack.Path());  // one script at a time
        for (const std::string& folder : folders)
            EXPECT_TRUE(EntryOrder(folder).empty()) << "moment " << moment << ": " << folder;
    }
}

// Lines of every kind the reader meets, hostile ones among them: what the installer
// writes still goes, nothing outside the pack's folders is touched.
TEST_F(UninstallTest, LogLinesOfEveryKind)
{
    TempFolder outside("victim");
    for (const char* name : {"v1.txt", "v2.txt", "v3.txt", "v4.txt", "v5.txt", "v6.txt", "v7.txt"})
        outside.Write(name, "keep me");
    outside.MakeFolder("empty");
    const std::string o = outside.Path() + "\\";
    for (const char* name : {"crlf.lvs", "lf.lvs", "caf\xFF.lvs", "after.lvs", "past 1A.lvs", "unsafe.lvs",
                             "held\\inner.lvs", "with nul.lvs", "last.lvs", "unlisted.lvs"})
        WriteWholeFile(data + "\\" + name, "x");
    CreateFolders(data + "\\emptied");
    for (const char* name : {"early\\a.lvs", "late\\b.lvs", "styles\\r.lvs", "tail.lvs", "nul.txt"})
        pack.Write(name, "x");
    const std::string d = data + "\\";
    const std::string climb = d + "..\\..\\" + outside.Path().substr(outside.Path().rfind('\\') + 1) + "\\";
    std::string log = "*" + d + "crlf.lvs\r\n"
                      "*" + d + "lf.lvs\n"
                      "*" + d + "caf\xFF.lvs\r\n"
                      "*" + d + "emptied\r\n"         // an empty folder directly inside: removed
                      "junk\x1Ajunk\r\n"                // 0x1A is a byte like any other
                      "*" + d + "past 1A.lvs\r\n"
                      "*" + d + "after.lvs\r\n"
                      "early\r\n"                      // a folder before its contents stays
                      "early\\a.lvs\r\n"
                      "late\\b.lvs\n"                   // and after them goes
                      "late\n"
                      "styles\\r.lvs\r\n"              // relative to the uninstaller's folder
                      "styles\r\n"
                      "\r\n"                           // the install folder itself: not empty
                      "uninstall.exe\r\n"              // the uninstaller's own files: theirs is
                      "INSTALL.LOG.\r\n"               // another way, not a file left
                      // Outside the effect folders, however written.
                      "*" + o + "v1.txt\r\n"
                      "*" + climb + "v2.txt\r\n"
                      "*" + o + "v3.txt.\r\n"
                      "*" + o + "v4.txt . \r\n"
                      "*" + SlashesFor(o) + "v5.txt\r\n"
                      "*" + o + "empty\r\n"
                      "*" + d + "held\\inner.lvs\r\n"   // below the folder, not directly inside
                      "*" + data + "\r\n"                 // the folder itself
                      "*\\\\?\\" + d + "unsafe.lvs\r\n"
                      "..\\" + o.substr(3) + "v6.txt\r\n"
                      "nul.txt\r\n"                     // DOS devices, with or without a star
                      "*" + d + "con\r\n"
                      "*" + d + "with nul.lvs" + std::string(1, '\0') + "\\..\\..\\v7.txt\r\n" +
                      std::string(1023, 'x') + "tail.lvs\r\n"  // too long: passed over whole
                      "*" + d + "last.lvs";                     // no line feed: left alone
    pack.Write("install.log", log);

    Uninstall(pack.Path());
    for (const char* gone : {"crlf.lvs", "lf.lvs", "caf\xFF.lvs", "emptied", "past 1A.lvs", "after.lvs"})
        EXPECT_FALSE(PathExists(d + gone)) << gone;
    for (const char* gone : {"early\\a.lvs", "late", "styles", "install.log"})
        EXPECT_FALSE(pack.Exists(gone)) << gone;
    EXPECT_TRUE(pack.Exists("early"));
    for (const char* kept : {"unsafe.lvs", "held\\inner.lvs", "with nul.lvs", "last.lvs", "unlisted.lvs"})
        EXPECT_TRUE(PathExists(d + kept)) << kept;
    for (const char* kept : {"v1.txt", "v2.txt", "v3.txt", "v4.txt", "v5.txt", "v6.txt", "v7.txt", "empty"})
        EXPECT_TRUE(outside.Exists(kept)) << kept;
    EXPECT_TRUE(pack.Exists("tail.lvs"));
    EXPECT_TRUE(pack.Exists("nul.txt"));
    EXPECT_TRUE(host.Exists("lumivue.exe"));
    ExpectScriptDone(pack.Path());
    EXPECT_TRUE(pack.Exists("setup.lvf"));
}

// The host holds one effect open: it survives the uninstall and stays listed, the box
// says so, and the uninstaller stays; run again once the file is free, it goes.
TEST_F(UninstallTest, FileInUseStaysListedForASecondUninstall)
{
    WriteWholeFile(data + "\\free.lvs", "x");
    pack.Write("install.log", "*" + data + "\\free.lvs\r\n*" + data + "\\held.lvs\r\nmissing.lvs\r\n");
    {
        HeldFile held(data + "\\held.lvs");
        ProductRun run(pack.Path(), "uninstall.exe");
        MessageBoxInfo box = AnswerUninstall(run);
        EXPECT_EQ(box.caption, "Uninstall");
        EXPECT_EQ(box.text, "Lumivue Effects Pack has been uninstalled, but some of its files could not be removed, "
                            "perhaps because Lumivue is using them.\n\nClose Lumivue, then run the uninstaller "
                            "again to remove them.");
    }
    EXPECT_FALSE(PathExists(data + "\\free.lvs"));
    EXPECT_TRUE(PathExists(data + "\\held.lvs"));
    EXPECT_EQ(pack.Read("install.log"), "*" + data + "\\held.lvs\r\n");
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(pack.Exists("uninstall.exe"));

    Uninstall(pack.Path());
    EXPECT_FALSE(PathExists(data + "\\held.lvs"));
    EXPECT_FALSE(pack.Exists("install.log"));
    ExpectScriptDone(pack.Path());
}

TEST_F(UninstallTest, EmptyLogStillCleansTheRegistryAndStartsTheScript)
{
    pack.Write("install.log", "");
    pack.Write("listed.lvs", "x");
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "DisplayName", kEntry);
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "UninstallString", pack.Join("uninstall.exe"));
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "Publisher", "Vantorix");
    SetRegistryString(HKEY_LOCAL_MACHINE, kSourcesKey, kEntry, pack.Path());
    SetRegistryString(HKEY_LOCAL_MACHINE, kSourcesKey, "Lumivue Effects Pack - Volume 2", "another volume");

    Uninstall(pack.Path());
    EXPECT_FALSE(pack.Exists("install.log"));
    EXPECT_TRUE(pack.Exists("listed.lvs"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntryKey));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(RegistryValueExists(HKEY_LOCAL_MACHINE, kSourcesKey, kEntry));
    EXPECT_TRUE(RegistryValueExists(HKEY_LOCAL_MACHINE, kSourcesKey, "Lumivue Effects Pack - Volume 2"));
    ExpectScriptDone(pack.Path());
}

TEST_F(UninstallTest, KeyWithASubkeyKeepsOnlyThatAndMissingEntriesArePassedOver)
{
    pack.Write("install.log", "");
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "DisplayName", kEntry);
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "UninstallString", pack.Join("uninstall.exe"));
    CreateRegistryKey(HKEY_LOCAL_MACHINE, kEntryKey + "\\Parts");

    Uninstall(pack.Path());  // no sources key at all
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntryKey + "\\Parts"));
    EXPECT_FALSE(RegistryValueExists(HKEY_LOCAL_MACHINE, kEntryKey, "DisplayName"));
    EXPECT_FALSE(RegistryValueExists(HKEY_LOCAL_MACHINE, kEntryKey, "UninstallString"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kSourcesKey));
    ExpectScriptDone(pack.Path());
}

TEST_F(UninstallTest, MissingLogShowsTheBoxAndChangesNothing)
{
    SetRegistryString(HKEY_LOCAL_MACHINE, kEntryKey, "DisplayName", kEntry);
    SetRegistryString(HKEY_LOCAL_MACHINE, kSourcesKey, kEntry, pack.Path());
    ProductRun run(pack.Path(), "uninstall.exe");
    std::string before = Listing(pack.Path());
    MessageBoxInfo box;
    ASSERT_TRUE(AnswerYesThenWaitForTheNextBox(run.Pid(), kWait, &box));
    EXPECT_EQ(box.caption, "Error");
    const std::string expected = "Error: Could not open log file for reading\n";
    EXPECT_EQ(box.text.substr(0, expected.size()), expected);
    AnswerMessageBox(box.window, IDOK);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 20u);
    EXPECT_TRUE(NoMessageBox(run.Pid(), 0));  // no "Complete" box

    EXPECT_EQ(Listing(pack.Path()), before);
    EXPECT_TRUE(RegistryValueExists(HKEY_LOCAL_MACHINE, kEntryKey, "DisplayName"));
    EXPECT_TRUE(RegistryValueExists(HKEY_LOCAL_MACHINE, kSourcesKey, kEntry));
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(UninstallTest, ScriptRemovesTheEntrysFolderWhateverItsName)
{
    // Blank, "%", "&", brackets, "," ";" and "=" all mean something on a batch line. A
    // "del" or "rmdir" that split the entry's folder would take the decoys.
    const std::string volume = "x%y&z Vol, 100%; (3)=a";
    const std::string vendor = ProgramFiles() + "\\Vantorix";
    WriteWholeFile(vendor + "\\Lumivue", "decoy");
    WriteWholeFile(vendor + "\\Vol,", "decoy");
    pack.Write("setup.lvf", "volumeName=" + volume + "\r\n");
    pack.Write("effects\\a.lvs", "x");
    // The setup file is read at start-up, so the log may list it.
    pack.Write("install.log", "effects\\a.lvs\r\neffects\r\nsetup.lvf\r\n");
    Uninstall(pack.Path());
    ExpectScriptDone(pack.Path(), vendor + "\\Lumivue Effects Pack - " + volume);
    EXPECT_FALSE(pack.Exists("effects"));
    EXPECT_EQ(ReadWholeFile(vendor + "\\Lumivue"), "decoy");
    EXPECT_EQ(ReadWholeFile(vendor + "\\Vol,"), "decoy");
    DeleteTree(vendor);
}

// From a read-only medium the files go, but no script is started: it could never
// delete the uninstaller and would loop on for ever.
TEST_F(UninstallTest, ReadOnlyFolderGetsNoScript)
{
    if (!PathExists("Q:\\") || !PathExists("R:\\"))
        GTEST_SKIP() << "no read-only drive R: (the test rig mounts one where the machine allows it)";
    DeleteTree("Q:\\pack");
    WriteWholeFile("Q:\\pack\\setup.lvf", "volumeName=Volume 3\r\n");
    WriteWholeFile(data + "\\a.lvs", "x");
    WriteWholeFile("Q:\\pack\\install.log", "*" + data + "\\a.lvs\r\n");
    {
        ProductRun run("Q:\\pack", "uninstall.exe", "", "R:\\pack");
        EXPECT_EQ(AnswerUninstall(run).caption, "Complete");
    }
    EXPECT_FALSE(PathExists(data + "\\a.lvs"));
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(PathExists("R:\\pack\\uninstall.exe"));
    DeleteTree("Q:\\pack");
}

}  // namespace
}  // namespace lvfx
