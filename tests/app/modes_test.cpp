// The real executable under Wine: its file name picks the mode, uninstall mode asks
// first, a missing setup file ends the run after its box, Alt+X quits, and one run
// at a time.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 15000;

void ExpectInstallMode(const std::string& fileName)
{
    TempPack pack;
    ProductRun run(pack.Path(), fileName);
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NE(frame, nullptr) << fileName;
    EXPECT_EQ(WindowText(frame), "Vantorix Installer");
    EXPECT_TRUE(NoMessageBox(run.Pid(), 0)) << fileName;
    // The close box ends the run: cancelled.
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 1602u);
}

TEST(Modes, OtherNamesRunInInstallMode)
{
    ExpectInstallMode("setup.exe");
    ExpectInstallMode("uninstall2.exe");
    ExpectInstallMode("my uninstall.exe");
}

TEST(Modes, UninstallNameAsksFirstAndNoChangesNothing)
{
    for (const char* name : {"uninstall.exe", "UNINSTALL.EXE", "Uninstall.exe"}) {
        // The last setup file is saved as UTF-8 with a byte-order mark.
        TempPack pack(name[1] == 'n' ? "\xEF\xBB\xBFvolumeName=Volume 3\r\n" : "volumeName=Volume 3\r\n");
        pack.Write("install.log", "*C:\\nowhere\\a.lvs\n");
        ProductRun run(pack.Path(), name);
        std::string before = Listing(pack.Path());

        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(run.Pid(), kWait, &box)) << name;
        EXPECT_EQ(box.caption, "Uninstall");
        EXPECT_EQ(box.text, "Are you sure you want to uninstall Lumivue Effects Pack - Volume 3?");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(WaitForTopWindow(run.Pid(), "installWindowClass", 0), nullptr);
        AnswerMessageBox(box.window, IDNO);

        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(kWait, &code)) << name;
        EXPECT_EQ(code, 1602u);
        EXPECT_EQ(Listing(pack.Path()), before);
        EXPECT_EQ(pack.Read("install.log"), "*C:\\nowhere\\a.lvs\n");
    }
}

// A volume name that is no folder name (empty, a path, too long) ends the run, in both
// modes, before anything is touched: the box names the problem.
TEST(Modes, InvalidVolumeNameShowsTheBoxThenEnds)
{
    const struct {
        const char* name;
        std::string setup;
        const char* problem;
    } cases[] = {
        {"uninstall.exe", "publisher=Vantorix\r\n", "is empty"},
        {"setup.exe", "volumeName=..\\..\\Victim\r\n", "holds the character \\"},
        {"uninstall.exe", "volumeName=" + std::string(5000, 'v') + "\r\n", "is longer than 100 characters"},
    };
    for (const auto& c : cases) {
        TempPack pack(c.setup);
        pack.Write("install.log", "*C:\\nowhere\\a.lvs\n");
        ProductRun run(pack.Path(), c.name);
        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(run.Pid(), kWait, &box)) << c.problem;
        const std::string expected =
            "Error: The setup file " + pack.Join("setup.lvf") + " is not valid: its volume name " + c.problem + ".\n";
        EXPECT_EQ(box.text.substr(0, expected.size()), expected);
        AnswerMessageBox(box.window, IDOK);
        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(kWait, &code));
        EXPECT_EQ(code, 10u);
        EXPECT_EQ(pack.Read("install.log"), "*C:\\nowhere\\a.lvs\n");
    }
}

TEST(Modes, MissingSetupFileShowsTheBoxThenEnds)
{
    for (const char* name : {"setup.exe", "uninstall.exe"}) {
        TempFolder folder("nosetup");
        ProductRun run(folder.Path(), name);
        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(run.Pid(), kWait, &box)) << name;
        EXPECT_EQ(box.caption, "Error");
        std::string expected = "Error: Could not open file " + folder.Path() + "\\setup.lvf\n";
        EXPECT_EQ(box.text.substr(0, expected.size()), expected);
        AnswerMessageBox(box.window, IDOK);
        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(kWait, &code)) << name;
        EXPECT_EQ(code, 10u);
        EXPECT_TRUE(NoMessageBox(run.Pid(), 0));
    }
}

TEST(Modes, SecondRunIsRefusedWhileOneRunsAndTouchesNothing)
{
    TempPack first;
    ProductRun running(first.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(running.Pid(), "installWindowClass", kWait);
    ASSERT_NE(frame, nullptr);
    for (const char* name : {"setup.exe", "Uninstall.exe"}) {
        TempPack pack;
        pack.Write("kept.lvs", "installed");
        pack.Write("install.log", "*" + pack.Join("kept.lvs") + "\r\n");
        pack.Write(name, "");  // its place in the listing, before the run copies it there
        std::string before = Listing(pack.Path());
        ProductRun second(pack.Path(), name);
        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(second.Pid(), kWait, &box)) << name;
        EXPECT_EQ(box.caption, "Vantorix Installer");
        EXPECT_EQ(box.text, "The Lumivue Effects Pack installer is already running.\n\nPlease let it finish, then try again.");
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        AnswerMessageBox(box.window, IDOK);
        DWORD code = 1;
        ASSERT_TRUE(second.WaitForExit(kWait, &code)) << name;
        EXPECT_EQ(code, 1618u);
        EXPECT_TRUE(NoMessageBox(second.Pid(), 0));
        EXPECT_EQ(Listing(pack.Path()), before) << name;
        EXPECT_EQ(pack.Read("kept.lvs"), "installed");
    }
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(running.WaitForExit(kWait, &code));
    // Once it has ended, the next run goes ahead.
    ExpectInstallMode("setup.exe");
}

// A library planted beside the program under the name of the rich edit library is
// not loaded, though Wine is told to prefer such a library over its own (for this
// program's name, in Wine's registry, where its loader looks).
TEST(Modes, LibraryPlantedBesideTheProgramIsNotLoaded)
{
    TempPack pack;
    pack.Write("license.txt", "Terms of use.");
    std::string planted = ProductPath();
    planted = planted.substr(0, planted.rfind('\\')) + "\\planted_library.dll";
    ASSERT_TRUE(CopyFileA(planted.c_str(), pack.Join("RICHED32.DLL").c_str(), FALSE));
    const std::string overrides = "Software\\Wine\\AppDefaults\\planted.exe\\DllOverrides";
    SetRegistryString(HKEY_CURRENT_USER, overrides, "riched32", "native,builtin");
    ProductRun run(pack.Path(), "planted.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
    PressEnter(frame);  // the terms page: its text box is the rich edit library's
    ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\planted.exe");
    EXPECT_FALSE(pack.Exists("planted library was loaded"));
}

// "/?" shows the switches and the exit codes in a box and ends with 0; a switch not
// understood shows the same box and ends with the invalid-command-line code.
TEST(Modes, HelpAndUnknownSwitchesShowTheUsage)
{
    TempPack pack;
    for (const char* arguments : {"/?", "-Help", "/x", "/log"}) {
        ProductRun run(pack.Path(), "setup.exe", arguments);
        MessageBoxInfo box;
        ASSERT_TRUE(WaitForMessageBox(run.Pid(), kWait, &box)) << arguments;
        EXPECT_EQ(box.caption, "Vantorix Installer");
        for (const char* part : {"Lumivue Effects Pack installer " PROGRAM_VERSION "\n", "/S, /quiet", "/passive",
                                 "/log=PATH", "%TEMP%\\LumivueEffectsPack.log", "1602", "1603", "1618", "1639"})
            EXPECT_NE(box.text.find(part), std::string::npos) << part << "\n" << box.text;
        AnswerMessageBox(box.window, IDOK);
        DWORD code = 1;
        ASSERT_TRUE(run.WaitForExit(kWait, &code));
        EXPECT_EQ(code, arguments[1] == '?' || arguments[1] == 'H' ? 0u : 1639u) << arguments;
        EXPECT_EQ(WaitForTopWindow(run.Pid(), "installWindowClass", 0), nullptr);
    }
}

TEST(Modes, AltXQuitsAndPlainXDoesNot)
{
    TempPack pack;
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ActivateWindow(frame));

    PressKey('X');
    PressKey('Y', true);
    DWORD code = 1;
    EXPECT_FALSE(run.WaitForExit(500, &code));

    PressKey('X', true);
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 1602u);
}

}  // namespace
}  // namespace lvfx
