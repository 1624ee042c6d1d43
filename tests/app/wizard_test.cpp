// The wizard on the real executable, driven by the keyboard alone: a full install
// from a pack folder into a simulated host installation, and the ways it can fail.
#include <shlobj.h>

#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;

std::string CommonData()
{
    char folder[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, folder, CSIDL_COMMON_APPDATA, TRUE);
    return folder;
}

// A pack with content in all four sets, and one host installation of version 5.0.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHostInstallations();
        DeleteTree(CommonData() + "\\Vantorix");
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
    void TearDown() override
    {
        ClearHostInstallations();
        DeleteTree(CommonData() + "\\Vantorix");
    }
    void RegisterHost() { RegisterHostInstallation(Edition::Kestavo, host.Path() + "\\"); }

    // The page window of that class inside the frame, once it is there.
    static HWND WaitForPage(HWND frame, const char* className)
    {
        HWND page = nullptr;
        WaitUntil([&] { return (page = FindWindowExA(frame, nullptr, className, nullptr)) != nullptr; }, kWait);
        return page;
    }
    static void Enter(HWND frame)
    {
        ActivateWindow(frame);
        PressKey(VK_RETURN);
    }
    // Welcome, terms, space check and ready, each left by Enter on its default button.
    static void StartCopy(HWND frame)
    {
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
        Enter(frame);  // Next
        ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
        Enter(frame);  // I Agree: the space check runs and leads on by itself
        ASSERT_NE(WaitForPage(frame, "step6WindowClass"), nullptr);
        Enter(frame);  // Install Now
    }

    TempPack pack;
    TempFolder host{"host"};
};

TEST_F(WizardTest, KeyboardAloneInstallsThePackAndLogsEveryFile)
{
    RegisterHost();
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NO_FATAL_FAILURE(StartCopy(frame));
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

    Enter(frame);  // Close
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
    Enter(frame);
    ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
    Enter(frame);
    ASSERT_NE(WaitForPage(frame, "stepErrorWindowClass"), nullptr);
    EXPECT_FALSE(PathExists(pack.Join("install.log")));
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Styles"));
    Enter(frame);  // Close
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 0u);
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
    ASSERT_NO_FATAL_FAILURE(StartCopy(frame));
    ASSERT_NE(WaitForPage(frame, "stepErrorWindowClass"), nullptr);
    CloseHandle(held);

    for (const char* name : {"Sunset.lvs", "Film Strip.lvs", "Gold Frame.lvs"})
        EXPECT_FALSE(PathExists(styles + "\\" + name)) << name;
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Transitions\\Ripple.lvt"));
    // The log stays, naming what was copied and removed again.
    EXPECT_NE(pack.Read("install.log").find("Gold Frame.lvs"), std::string::npos);

    Enter(frame);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 0u);
}

// A sparse file of that size: quick to make, slow enough to copy.
void WriteLargeFile(const std::string& path, LONG megabytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, megabytes * 1024 * 1024, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

TEST_F(WizardTest, AltXDuringTheCopyRollsBackThenEnds)
{
    RegisterHost();
    for (int i = 0; i < 8; ++i)
        WriteLargeFile(pack.Join("transitions_orlen\\Large " + std::to_string(i) + ".fvv"), 40);
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NO_FATAL_FAILURE(StartCopy(frame));
    ASSERT_NE(WaitForPage(frame, "step7WindowClass"), nullptr);
    // Some files are in place and logged, the large ones still to come.
    ASSERT_TRUE(WaitUntil([&] { return pack.Read("install.log").find(".lvs") != std::string::npos; }, kWait));
    ActivateWindow(frame);
    PressKey('X', true);

    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(60000, &code));
    EXPECT_EQ(code, 0u);
    const std::string shared = CommonData() + "\\Vantorix\\Lumivue\\";
    for (const char* name : {"Styles\\Sunset.lvs", "Styles\\Gold Frame.lvs", "Transitions\\Ripple.lvt"})
        EXPECT_FALSE(PathExists(shared + name)) << name;
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(PathExists(shared + "Transitions\\Large " + std::to_string(i) + ".lvt")) << i;
}

}  // namespace
}  // namespace lvfx
