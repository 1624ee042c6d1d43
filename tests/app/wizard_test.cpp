// The wizard on the real executable, driven by the keyboard alone: a full install
// from a pack folder into a simulated host installation, and the ways it can fail.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;

// A pack with content in all four sets, and one host installation of version 5.0.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        pack.Write("license.txt", "Terms of use.\r\n");
        pack.Write("help\\index.html", "<p>help</p>");
        pack.Write("styles_orlen\\Sunset.fvh", "style one");
        pack.Write("styles_orlen\\Film Strip.FVH", "style two");
        pack.Write("styles_kestavo\\Gold Frame.fvh", "style three");
        pack.Write("transitions_orlen\\Wipe.fvv", "transition one");
        pack.Write("transitions_kestavo\\Ripple.fvv", "transition two");
        host.Write("lumivue.exe", "MZ");
        host.Write("version", "5.0.3120\r\n");
    }
    void TearDown() override { ClearInstalledPacks(); }
    void RegisterHost() { RegisterHostInstallation(Edition::Kestavo, host.Path() + "\\"); }

    TempPack pack;
    TempFolder host{"host"};
};

TEST_F(WizardTest, KeyboardAloneInstallsThePackAndLogsEveryFile)
{
    RegisterHost();
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NO_FATAL_FAILURE(WalkToTheCopy(frame));
    ASSERT_NE(WaitForPage(frame, "step8WindowClass"), nullptr);

    const std::string styles = CommonData() + "\\Vantorix\\Lumivue\\Styles\\";
    const std::string transitions = CommonData() + "\\Vantorix\\Lumivue\\Transitions\\";
    for (const std::string& file : {styles + "Sunset.lvs", styles + "Film Strip.lvs", styles + "Gold Frame.lvs",
                                    transitions + "Wipe.lvt", transitions + "Ripple.lvt"})
        EXPECT_TRUE(PathExists(file)) << file;
    EXPECT_EQ(ReadWholeFile(styles + "Gold Frame.lvs"), "style three");

    std::string log = pack.Read("install.log");
    EXPECT_NE(log.find("*" + styles + "Gold Frame.lvs\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*" + transitions + "Ripple.lvt\r\n"), std::string::npos) << log;
    size_t lines = 0;
    for (char c : log)
        lines += c == '\n';
    EXPECT_EQ(lines, 5u);
    // Listed in Programs and Features, with an uninstaller that the pack lacked.
    ExpectUninstallEntry(pack.Path(), 1);

    PressEnter(frame);  // Close
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(WizardTest, NoHostEndsOnTheFailurePage)
{
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
    PressEnter(frame);
    ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
    PressEnter(frame);
    ASSERT_NE(WaitForPage(frame, "stepErrorWindowClass"), nullptr);
    EXPECT_FALSE(PathExists(pack.Join("install.log")));
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Styles"));
    PressEnter(frame);  // Close
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 11u);
}

TEST_F(WizardTest, CopyFailureRollsBackAndEndsOnTheFailurePage)
{
    RegisterHost();
    const std::string styles = CommonData() + "\\Vantorix\\Lumivue\\Styles";
    CreateFolders(styles);
    // The last file of the run cannot be written: everything copied before it goes again.
    WriteWholeFile(CommonData() + "\\Vantorix\\Lumivue\\Transitions\\Wipe.lvt", "held");
    HANDLE held = CreateFileA((CommonData() + "\\Vantorix\\Lumivue\\Transitions\\Wipe.lvt").c_str(),
                              GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NO_FATAL_FAILURE(WalkToTheCopy(frame));
    ASSERT_NE(WaitForPage(frame, "stepErrorWindowClass"), nullptr);
    CloseHandle(held);

    for (const char* name : {"Sunset.lvs", "Film Strip.lvs", "Gold Frame.lvs"})
        EXPECT_FALSE(PathExists(styles + "\\" + name)) << name;
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Transitions\\Ripple.lvt"));
    // The log stays, naming what was copied and removed again; no entry is written.
    EXPECT_NE(pack.Read("install.log").find("Gold Frame.lvs"), std::string::npos);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));

    PressEnter(frame);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 1603u);
}

// Alt+X while a large effect is being copied: the process ends well before the rest of
// that file could have been copied, and the run is undone with no partial file left.
TEST_F(WizardTest, AltXDuringALargeCopyEndsPromptlyAndUndoesTheRun)
{
    RegisterHost();
    const unsigned long long megabytes = 400;
    const std::string source = pack.Join("transitions_orlen\\Cinema Reel.fvv");
    WriteSparseFile(source, megabytes << 20);
    // What one whole copy of it takes here, for comparison.
    const std::string scratch = pack.Join("scratch.bin");
    DWORD start = GetTickCount();
    ASSERT_TRUE(CopyFileA(source.c_str(), scratch.c_str(), FALSE));
    const DWORD wholeCopy = GetTickCount() - start;
    DeleteFileA(scratch.c_str());

    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NO_FATAL_FAILURE(WalkToTheCopy(frame));
    const std::string shared = CommonData() + "\\Vantorix\\Lumivue\\";
    const std::string reel = shared + "Transitions\\Cinema Reel.lvt";
    ASSERT_TRUE(WaitUntil([&] { return FileSize(reel) > 0; }, kWait));
    ActivateWindow(frame);
    start = GetTickCount();
    PressKey('X', true);
    const unsigned long long copiedAtPress = FileSize(reel);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(60000, &code));
    const DWORD ended = GetTickCount() - start;
    EXPECT_EQ(code, 1602u);  // cancelled: nothing of the run stays
    ASSERT_LT(copiedAtPress, megabytes << 20) << "the copy ended before the key: make the file larger";
    EXPECT_LT(ended, wholeCopy / 2) << "a whole copy takes " << wholeCopy << " ms";
    RecordProperty("whole_copy_ms", static_cast<int>(wholeCopy));
    RecordProperty("ended_after_key_ms", static_cast<int>(ended));

    for (const char* name : {"Styles\\Sunset.lvs", "Styles\\Gold Frame.lvs", "Transitions\\Ripple.lvt",
                             "Transitions\\Cinema Reel.lvt"})
        EXPECT_FALSE(PathExists(shared + name)) << name;
    EXPECT_FALSE(HoldsTemporaryFile(shared + "Transitions"));
}

// Every way the wizard ends before its completion page ends with the code a silent run
// would give for it: closed on a page (cancelled), nothing to install, too little room.
TEST_F(WizardTest, EveryEndBeforeTheCompletionPageHasItsExitCode)
{
    RegisterHost();
    ULARGE_INTEGER free;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &free, nullptr, nullptr));
    const struct {
        int enters;  // pages left by Enter before the last one
        const char* lastPage;
        void (*prepare)(const std::string& pack, const std::string& huge, unsigned long long free);
        DWORD code;
    } cases[] = {
        {0, "step1WindowClass", nullptr, 1602},
        {1, "step2WindowClass", nullptr, 1602},
        {2, "step6WindowClass", nullptr, 1602},
        {2, "stepErrorWindowClass",
         [](const std::string& pack, const std::string&, unsigned long long) {
             for (const char* set : {"styles_orlen", "styles_kestavo", "transitions_orlen", "transitions_kestavo"})
                 DeleteTree(pack + "\\" + set);
         },
         12},
        {2, "stepErrorWindowClass",
         [](const std::string&, const std::string& huge, unsigned long long free) {
             WriteSparseFile(huge, free + (512ull << 20));
         },
         13},
    };
    for (const auto& c : cases) {
        TempPack each;
        each.Write("license.txt", "Terms of use.\r\n");
        each.Write("transitions_kestavo\\Ripple.fvv", "transition two");
        if (c.prepare)
            c.prepare(each.Path(), each.Join("transitions_kestavo\\Huge.fvv"), free.QuadPart);
        ProductRun run(each.Path(), "setup.exe");
        HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
        ASSERT_NE(frame, nullptr);
        const char* pages[] = {"step1WindowClass", "step2WindowClass"};
        for (int i = 0; i < c.enters; ++i) {
            ASSERT_NE(WaitForPage(frame, pages[i]), nullptr) << c.code;
            PressEnter(frame);
        }
        ASSERT_NE(WaitForPage(frame, c.lastPage), nullptr) << c.code;
        PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(kWait, &code));
        EXPECT_EQ(code, c.code) << c.lastPage;
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey)) << c.code;
    }
}

// /passive: the count and the copy's progress in the frame, nothing asked and no box;
// Cancel is the one button, the window closes by itself with the outcome's code. The
// uninstaller likewise, without its question.
TEST_F(WizardTest, PassiveShowsProgressAsksNothingAndEndsWithTheOutcome)
{
    RegisterHost();
    const std::string reel = pack.Join("transitions_orlen\\Cinema Reel.fvv");
    WriteSparseFile(reel, 400ull << 20);
    {
        ProductRun run(pack.Path(), "setup.exe", "/passive");
        HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
        ASSERT_NE(frame, nullptr);
        HWND page = WaitForPage(frame, "step7WindowClass");
        ASSERT_NE(page, nullptr);
        HWND help = FindWindowExA(page, nullptr, "Button", "&Help");
        HWND cancel = FindWindowExA(page, nullptr, "Button", "&Cancel");
        ASSERT_TRUE(help && cancel);
        EXPECT_FALSE(IsWindowEnabled(help));
        EXPECT_TRUE(IsWindowEnabled(cancel));
        PostMessageA(cancel, BM_CLICK, 0, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(60000, &code));
        EXPECT_EQ(code, 1602u);
        EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Transitions\\Cinema Reel.lvt"));
    }
    DeleteFileA(reel.c_str());
    const std::string log = pack.Join("passive.log");
    const auto runPassive = [&](const std::string& name, DWORD expected) {
        ProductRun run(pack.Path(), name, "/passive /log=\"" + log + "\"");
        DWORD code = 1;
        ASSERT_TRUE(WaitUntil([&] { return !NoMessageBox(run.Pid(), 0) || run.WaitForExit(0, &code); }, kWait));
        EXPECT_EQ(code, expected) << name << "\n" << ReadWholeFile(log);
        EXPECT_EQ(WaitForTopWindow(run.Pid(), "installWindowClass", 0), nullptr);
    };
    runPassive("setup.exe", 0);
    ExpectUninstallEntry(pack.Path(), 1);
    EXPECT_NE(ReadWholeFile(log).find("File count: 5"), std::string::npos);
    runPassive("uninstall.exe", 0);
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Styles\\Sunset.lvs"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    EXPECT_NE(ReadWholeFile(log).find("Setting installer window to step 9"), std::string::npos);
    // Failures go to the log, never to a box.
    runPassive("uninstall.exe", 20);
    ClearInstalledPacks();
    runPassive("setup.exe", 11);
    EXPECT_NE(ReadWholeFile(log).find("FAILED: No effects could be installed"), std::string::npos);
}

}  // namespace
}  // namespace lvfx
