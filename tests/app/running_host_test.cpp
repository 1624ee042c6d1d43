// Lumivue running while the pack is installed or removed by a run that asks nothing:
// the stand-in (tests/app/host_standin.cpp) runs as the installation's lumivue.exe and
// holds an installed effect open; another of that name runs from a folder that is no
// installation.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

// The stand-in, copied to folder\lumivue.exe and started there holding file open.
class StandIn {
public:
    StandIn(const std::string& folder, const std::string& held, bool stubborn = false)
    {
        const std::string source = ProductPath("host_standin.exe");
        const std::string image = folder + "\\lumivue.exe";
        EXPECT_TRUE(CopyFileA(source.c_str(), image.c_str(), FALSE));
        std::string command = "\"" + image + "\" \"" + held + "\"" + (stubborn ? " stubborn" : "");
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        EXPECT_TRUE(CreateProcessA(image.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process_));
        // Running once its window is there (and the file held).
        EXPECT_NE(WaitForTopWindow(process_.dwProcessId, "LumivueStandIn", 10000), nullptr);
    }
    ~StandIn()
    {
        if (Running())
            TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD Pid() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_ = {};
};

class RunningHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        pack.Write("styles_kestavo\\Gold Frame.fvh", "style one");
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
        ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
        pack.Write("styles_kestavo\\Gold Frame.fvh", "style one, repaired");
    }
    void TearDown() override { ClearInstalledPacks(); }
    std::string Effect() const { return CommonData() + "\\Vantorix\\Lumivue\\Styles\\Gold Frame.lvs"; }

    TempPack pack;
    TempFolder host{"host"}, elsewhere{"elsewhere"};
};

// Without /closeapplications a run that asks nothing changes nothing and says who runs;
// with it, Lumivue is asked to close, and the run goes on once it has; one that does not
// close keeps the run from changing anything. The program of that name elsewhere is left
// alone throughout.
TEST_F(RunningHost, RunsThatAskNothingCloseLumivueOnlyWhenToldAndChangeNothingWhileItRuns)
{
    StandIn other(elsewhere.Path(), elsewhere.Join("lumivue.exe"));
    const std::string log = pack.Join("run.log");
    const std::string installLog = pack.Read("install.log");
    const struct {
        const char* name;
        const char* arguments;
        bool stubborn;
        DWORD code;
    } cases[] = {
        {"setup.exe", "/S", false, 14},
        {"setup.exe", "/passive", false, 14},
        {"uninstall.exe", "/S", false, 14},
        {"setup.exe", "/S /closeapplications", true, 14},
        {"setup.exe", "/S /closeapplications", false, 0},
        {"uninstall.exe", "/passive /closeapplications", false, 0},
    };
    for (const auto& c : cases) {
        StandIn lumivue(host.Path(), Effect(), c.stubborn);
        DeleteFileA(log.c_str());
        // A stubborn Lumivue is waited for 30 s.
        ProductRun run(pack.Path(), c.name, std::string(c.arguments) + " /log=\"" + log + "\"");
        DWORD code = 1;
        EXPECT_TRUE(run.WaitForExit(60000, &code));
        EXPECT_EQ(code, c.code) << c.name << " " << c.arguments << "\n" << ReadWholeFile(log);
        EXPECT_EQ(lumivue.Running(), c.code != 0) << c.arguments;
        EXPECT_TRUE(other.Running());
        if (c.code != 0) {
            EXPECT_NE(ReadWholeFile(log).find("Lumivue is running: " + host.Join("lumivue.exe") + " (process " +
                                              std::to_string(lumivue.Pid()) + ")"),
                      std::string::npos)
                << ReadWholeFile(log);
            EXPECT_EQ(pack.Read("install.log"), installLog);
            EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
        }
    }
    EXPECT_FALSE(PathExists(Effect()));  // the last run, an uninstall, removed it
}

// With a window, a page between the ready page and the copy (before the uninstaller's
// question) names the running Lumivue:
// Close Lumivue asks it to close and the wizard goes on by itself once it has; one that
// does not close keeps the page up (Retry looks again) until Cancel ends the run.
TEST_F(RunningHost, WizardWaitsOnItsOwnPageUntilLumivueHasClosed)
{
    const auto click = [](HWND page, const char* caption) {
        HWND button = FindWindowExA(page, nullptr, "Button", caption);
        ASSERT_NE(button, nullptr) << caption;
        EXPECT_TRUE(IsWindowEnabled(button)) << caption;
        PostMessageA(button, BM_CLICK, 0, 0);
    };
    for (bool stubborn : {false, true}) {
        StandIn lumivue(host.Path(), Effect(), stubborn);
        ProductRun run(pack.Path(), "setup.exe");
        HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", 20000);
        ASSERT_NO_FATAL_FAILURE(WalkToTheCopy(frame));
        HWND page = WaitForPage(frame, "hostRunningWindowClass");
        ASSERT_NE(page, nullptr);
        const std::string installLog = pack.Read("install.log");  // nothing copied yet
        click(page, "C&lose Lumivue");
        DWORD code = 1;
        if (!stubborn) {
            ASSERT_NE(WaitForPage(frame, "step8WindowClass"), nullptr);
            EXPECT_FALSE(lumivue.Running());
            EXPECT_EQ(ReadWholeFile(Effect()), "style one, repaired");
            PressEnter(frame);  // Close
            ASSERT_TRUE(run.WaitForExit(20000, &code));
            EXPECT_EQ(code, 0u);
            pack.Write("styles_kestavo\\Gold Frame.fvh", "style one, again");
            continue;
        }
        click(page, "&Retry");
        EXPECT_FALSE(WaitUntil([&] { return WaitForPage(frame, "hostRunningWindowClass", 0) == nullptr; }, 1500));
        click(WaitForPage(frame, "hostRunningWindowClass"), "&Cancel");
        ASSERT_TRUE(run.WaitForExit(20000, &code));
        EXPECT_EQ(code, 1602u);
        EXPECT_TRUE(lumivue.Running());
        EXPECT_EQ(pack.Read("install.log"), installLog);
    }
    // The uninstaller with a window: the same page first, then its question.
    StandIn lumivue(host.Path(), Effect());
    ProductRun run(pack.Path(), "uninstall.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", 20000);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(NoMessageBox(run.Pid(), 0));
    click(WaitForPage(frame, "hostRunningWindowClass"), "C&lose Lumivue");
    MessageBoxInfo box;
    ASSERT_TRUE(WaitForMessageBox(run.Pid(), 20000, &box));
    EXPECT_EQ(box.caption, "Uninstall");
    EXPECT_FALSE(lumivue.Running());
    AnswerMessageBox(box.window, IDNO);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(20000, &code));
    EXPECT_EQ(code, 1602u);
    EXPECT_TRUE(PathExists(Effect()));
}

}  // namespace
}  // namespace lvfx
