// Links where the elevated program reads, writes or deletes, planted as a standard
// user could: in the pack's folder, at the destinations, under the temporary name, and
// swapped in while the program runs, the way a user's program would (a folder renamed,
// a link put in its place); second names (hard links) of other files. The real
// executable runs; nothing outside the pack's own files is read, written or deleted.
// (Wine shows links to folders only: a link to a file is Windows' handle check's to catch.)
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace lvfx {
namespace {

class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        pack.Write("styles_orlen\\Sunset.fvh", "style one");
        pack.Write("transitions_orlen\\Wipe.fvv", "transition one");
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
        victim.Write("precious.txt", "precious");
        victim.Write("secret.txt", "secret");
    }
    void TearDown() override
    {
        // Before anything is deleted: a tree is deleted through its links.
        for (const std::string& link : links)
            RemoveLink(link);
        ClearInstalledPacks();
    }
    bool Link(const std::string& link, const std::string& target)
    {
        links.push_back(link);
        return MakeLink(link, target);
    }
    std::string Shared(const std::string& name) const { return CommonData() + "\\Vantorix\\Lumivue\\" + name; }
    // The victim's files as they were made, and nothing else beside them.
    void ExpectVictimUntouched(const char* how)
    {
        EXPECT_EQ(victim.Read("precious.txt"), "precious") << how;
        EXPECT_EQ(victim.Read("secret.txt"), "secret") << how;
        EXPECT_EQ(Listing(victim.Path()), ".|..|precious.txt|secret.txt|") << how;
    }
    std::string DiagnosticLog() const { return pack.Read("run.log"); }

    TempPack pack;
    TempFolder host{"host"};
    TempFolder victim{"victim"};
    TempFolder old{"old"};  // an installation of version 4.0, for those tests that register it
    std::vector<std::string> links;
};

TEST_F(Links, LinkedContentFolderFailsTheInstallAndCopiesNothing)
{
    DeleteTree(pack.Join("transitions_orlen"));
    ASSERT_TRUE(Link(pack.Join("transitions_orlen"), victim.Path()));
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /log=run.log"), 1603u);
    EXPECT_FALSE(PathExists(Shared("Transitions\\secret.txt")));
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_NE(DiagnosticLog().find("because " + pack.Join("transitions_orlen") + " is a link. (4118)"),
              std::string::npos);
    ExpectVictimUntouched("content folder");
}

TEST_F(Links, LinkedDestinationsAreNeitherWrittenNorEmptied)
{
    // The shared folder, and an older installation's own "styles" folder.
    CreateFolders(Shared(""));
    for (const std::string& linked : {Shared("Styles"), old.Join("styles")}) {
        ClearHostInstallations();
        const bool shared = linked == Shared("Styles");
        RegisterHost(shared ? Edition::Kestavo : Edition::Orlen, (shared ? host : old).Path(),
                     shared ? "5.0.3120\r\n" : "4.0.2500\r\n");
        ASSERT_TRUE(Link(linked, victim.Path())) << linked;
        EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /log=run.log"), 1603u) << linked;
        EXPECT_NE(DiagnosticLog().find("because " + linked + " is a link. (4118)"), std::string::npos);
        ExpectVictimUntouched(linked.c_str());
        // A line the uninstaller reads through the link: passed over, and kept for later.
        pack.Write("install.log", "*" + linked + "\\precious.txt\r\n");
        EXPECT_EQ(RunSilently(pack.Path(), "uninstall.exe", "/S /log=run.log"), 21u) << linked;
        ExpectVictimUntouched(linked.c_str());
        EXPECT_EQ(pack.Read("install.log"), "*" + linked + "\\precious.txt\r\n");
        DeleteFileA(pack.Join("install.log").c_str());
    }
}

// Held from their check to the end of the run: neither the pack's folder nor the shared
// folders can be renamed, so no link can take their place while a large effect is
// copied from and to them.
TEST_F(Links, FoldersCannotBeSwappedWhileTheCopyWorksInThem)
{
    const std::string set = pack.Join("styles_orlen");
    DeleteTree(set);
    pack.Write("styles_orlen\\Zz last.fvh", "last");
    // Large effects, until one of them comes first in the copy's order.
    for (int i = 0; EntryOrder(set)[0] == "Zz last.fvh"; ++i) {
        ASSERT_LT(i, 20);
        WriteSparseFile(set + "\\Reel " + std::to_string(i) + ".fvh", 1ull << 30);
    }
    const std::string first = EntryOrder(set)[0];
    // Started as a tool would start it: its current folder is not the pack's.
    ProductRun run(pack.Path(), "setup.exe", "/S", "", true, "", victim.Path());
    ASSERT_TRUE(WaitUntil([&] { return FileSize(Shared("Styles\\" + first.substr(0, first.size() - 3) + "lvs")) > 0; },
                          30000));
    for (const std::string& folder : {pack.Path(), CommonData() + "\\Vantorix"}) {
        EXPECT_FALSE(MoveFileExA(folder.c_str(), (folder + ".away").c_str(), 0)) << folder;
        MoveFileExA((folder + ".away").c_str(), folder.c_str(), 0);
    }
    DWORD code = 1;
    EXPECT_TRUE(run.WaitForExit(120000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(ReadWholeFile(Shared("Styles\\Zz last.lvs")), "last");
}

// The installation's own folder is held and checked like those below it: one swapped for
// a link after the probe found it is not written through. A share is never asked.
TEST_F(Links, InstallationFolderSwappedAfterTheProbeIsNotWrittenThrough)
{
    RegisterHost(Edition::Orlen, old.Path(), "4.0.2500\r\n");  // reads its own "styles" folder
    RegisterHostInstallation(Edition::Orlen, "\\\\server\\share\\");
    ProductRun run(pack.Path(), "setup.exe", "/log=run.log");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", 20000);
    DWORD why = 0;
    const auto moveAway = [&] {
        const bool moved = MoveFileExA(old.Path().c_str(), (old.Path() + ".away").c_str(), 0);
        why = GetLastError();
        return moved;
    };
    ASSERT_TRUE(WaitUntil(moveAway, 20000)) << why;
    ASSERT_TRUE(Link(old.Path(), victim.Path()));
    // Clicked, not typed: the Unix tools that made the link may have had the keyboard.
    for (const auto& step : {std::make_pair("step1WindowClass", "Next"), std::make_pair("step2WindowClass", "I Agree"),
                             std::make_pair("step6WindowClass", "Install Now")}) {
        HWND page = WaitForPage(frame, step.first), button = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (button = FindWindowExA(page, nullptr, "BUTTON", step.second)); }, 20000))
            << step.first;
        SendMessageA(button, BM_CLICK, 0, 0);
    }
    EXPECT_NE(WaitForPage(frame, "stepErrorWindowClass"), nullptr);
    ExpectVictimUntouched("installation folder");
    EXPECT_NE(DiagnosticLog().find("because " + old.Path() + " is a link. (4118)"), std::string::npos);
    EXPECT_NE(DiagnosticLog().find("its folder is not on a drive of this machine: \\\\server\\share\\"),
              std::string::npos);
    RemoveLink(old.Path());
    MoveFileExA((old.Path() + ".away").c_str(), old.Path().c_str(), 0);
}

// A second name of another file is neither read as an effect nor appended to as the log.
TEST_F(Links, SecondNamesOfOtherFilesAreNeitherCopiedNorAppendedTo)
{
    ASSERT_TRUE(CreateHardLinkA(pack.Join("styles_orlen\\Secret.fvh").c_str(), victim.Join("secret.txt").c_str(), nullptr));
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /log=run.log"), 1603u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Secret.lvs")));
    EXPECT_NE(DiagnosticLog().find("because " + pack.Join("styles_orlen\\Secret.fvh") + " is a link. (4118)"),
              std::string::npos);
    DeleteFileA(pack.Join("styles_orlen\\Secret.fvh").c_str());
    ASSERT_TRUE(CreateHardLinkA(pack.Join("install.log").c_str(), victim.Join("precious.txt").c_str(), nullptr));
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 1603u);
    DeleteFileA(pack.Join("install.log").c_str());
    ExpectVictimUntouched("second names");
}

TEST_F(Links, LinkInThePackFolderLetsNoLogLineReachOutside)
{
    ASSERT_TRUE(Link(pack.Join("j"), victim.Path()));
    pack.Write("install.log", "j\\precious.txt\r\nj\r\n");
    EXPECT_EQ(RunSilently(pack.Path(), "uninstall.exe", "/S /log=run.log"), 21u);
    ExpectVictimUntouched("pack folder");
    EXPECT_NE(DiagnosticLog().find(pack.Join("j") + " is a link, passed over: " + pack.Join("j\\precious.txt")),
              std::string::npos);
}

// The temporary name is never one a user could plant; one left by a killed run is found
// by its log line and removed.
TEST_F(Links, PlantedTemporaryIsNeverUsedAndALeftOneIsRemoved)
{
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    ASSERT_TRUE(Link(Shared("Styles\\~lvfx.tmp"), victim.Join("precious.txt")));
    const std::string left = Shared("Styles\\~lvfx0123456789abcdef.tmp");
    WriteWholeFile(left, "left by a killed run");
    pack.Write("install.log", pack.Read("install.log") + "*" + left + "\r\n");
    pack.Write("styles_orlen\\Sunset.fvh", "style one, repaired");
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    EXPECT_EQ(ReadWholeFile(Shared("Styles\\Sunset.lvs")), "style one, repaired");
    EXPECT_FALSE(PathExists(left));
    ExpectVictimUntouched("temporary");
}

}  // namespace
}  // namespace lvfx
