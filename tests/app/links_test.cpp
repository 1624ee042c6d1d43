// Links where the elevated program reads, writes or deletes, planted as a standard
// user could: in the pack's folder, at the destinations, under the temporary name, and
// swapped in while the program runs, the way a user's program would (a folder renamed,
// a link put in its place); second names (hard links) of other files. The real
// executable runs; nothing outside the pack's own files is read, written or deleted.
// (Wine shows links to folders only: a link to a file is Windows' handle check's to catch.)
#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <optional>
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
    DeleteTree(old.Path() + ".away");  // a failed run's, under a name used again
    DWORD why = 0;
    const auto moveAway = [&] {
        const bool moved = MoveFileExA(old.Path().c_str(), (old.Path() + ".away").c_str(), 0);
        why = GetLastError();
        return moved;
    };
    ASSERT_TRUE(WaitUntil(moveAway, 20000)) << why;
    ASSERT_TRUE(Link(old.Path(), victim.Path()));
    // Clicked, not typed: the Unix tools that made the link may have had the keyboard.
    for (const auto& step : {std::make_pair("step1WindowClass", "&Next"), std::make_pair("step2WindowClass", "I &Agree"),
                             std::make_pair("step6WindowClass", "&Install Now")}) {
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
    WaitUntil([&] { return MoveFileExA((old.Path() + ".away").c_str(), old.Path().c_str(), 0); }, 5000);
}

// The owner and rights of a file or folder, as SDDL text.
std::string Rights(const std::string& path)
{
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    char* text = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, what, nullptr, nullptr, nullptr, nullptr, &descriptor) ==
        ERROR_SUCCESS)
        ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, what, &text, nullptr);
    std::string rights = text ? text : "";
    LocalFree(text);
    LocalFree(descriptor);
    return rights;
}

// A Unix process that, until the file stop exists, puts a link to target where folder
// is missing, for 0.3 ms, then leaves the name free for 0.1 ms; it removes stop as it ends
// (Wine cannot wait for a Unix process).
struct Linker {
    Linker(const std::string& target, const std::string& folder, const std::string& stop) : stop(stop)
    {
        // It ends by itself after a minute too: a test run that dies leaves no linker behind.
        std::string command = "perl -e \"my ($t, $f, $s) = @ARGV; my $end = time + 60; "
                              "until (-e $s || time > $end) { if (symlink($t, $f)) { "
                              "select(undef, undef, undef, 0.0003); unlink($f); "
                              "select(undef, undef, undef, 0.0001) } } unlink($s)\"";
        for (const std::string& argument : {target, folder, stop})
            command += " \"" + UnixPath(argument) + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        EXPECT_TRUE(CreateProcessA("Z:\\usr\\bin\\perl", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
    }
    ~Linker()
    {
        WriteWholeFile(stop, "");
        EXPECT_TRUE(WaitUntil([&] { return !PathExists(stop); }, 10000));
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    const std::string stop;
    PROCESS_INFORMATION process = {};
};

// Renames a folder away and back, over and over, until told to stop.
struct Swap {
    const std::string& folder;
    const std::string& away;
    std::atomic<bool> done{false};
};

DWORD WINAPI SwapUntilDone(void* argument)
{
    Swap& swap = *static_cast<Swap*>(argument);
    while (!swap.done) {
        if (MoveFileExA(swap.folder.c_str(), swap.away.c_str(), 0))
            while (!MoveFileExA(swap.away.c_str(), swap.folder.c_str(), 0) && !swap.done)
                ;
        Sleep(0);
    }
    return 0;
}

// A user's "Vantorix" in the common data folder, made before the install, is taken over
// through the handle that checked it, and the folders below it are made in it. A user's
// program renames it away and back, again and again, while a Unix loop puts a link to
// another folder in its place whenever it is gone: that folder's rights never change,
// and nothing is made in it. Every run ends: the links that come and go never bring it down.
TEST_F(Links, FolderTakenOverIsNeverALinkSwappedInForIt)
{
    const std::string folder = CommonData() + "\\Vantorix", away = folder + ".away", stop = victim.Join("stop");
    // For its owner only (Wine keeps rights as the Unix mode).
    const auto ownerOnly = [&] {
        RunUnixTool("chmod", {"700", UnixPath(victim.Path())});
        std::string rights;
        const auto closed = [&] { return (rights = Rights(victim.Path())).find(";WD)") == std::string::npos; };
        EXPECT_TRUE(WaitUntil(closed, 5000));
        return rights;
    };
    const std::string unchanged = ownerOnly();
    Swap swap{folder, away};
    int won = 0, refused = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        DeleteTree(folder);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        std::optional<Linker> linker;
        linker.emplace(victim.Path(), folder, stop);
        swap.done = false;
        HANDLE swapper = CreateThread(nullptr, 0, SwapUntilDone, &swap, 0, nullptr);
        const DWORD code = RunSilently(pack.Path(), "setup.exe", "/S /log=run.log");
        swap.done = true;
        WaitForSingleObject(swapper, INFINITE);
        CloseHandle(swapper);
        linker.reset();
        EXPECT_TRUE(code == 0 || code == 1603) << code << DiagnosticLog();
        refused += code == 1603;
        // Its rights given away, or a folder made in it: each is put right for the next try.
        const bool madeIn = Listing(victim.Path()) != ".|..|precious.txt|secret.txt|";
        if (Rights(victim.Path()) != unchanged || madeIn) {
            ++won;
            ownerOnly();
            for (const char* made : {"Lumivue", "Uninstall"})
                DeleteTree(victim.Join(made));
        }
        DeleteTree(away);
    }
    EXPECT_EQ(won, 0) << "of " << rounds << " runs; " << refused << " refused a link";
    ExpectVictimUntouched("taken over");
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
