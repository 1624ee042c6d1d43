// Silent runs of the real executable (/S): no window ever, the wizard's steps or the
// uninstall done all the same, the outcome told by the exit code and the diagnostic log.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 30000;

std::string DefaultLog()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "LumivueEffectsPack.log";
}

// A pack with content in all four sets and one host installation of version 5.0.
class Silent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        pack.Write("styles_orlen\\Sunset.fvh", "style one");
        pack.Write("styles_kestavo\\Gold Frame.fvh", "style three");
        pack.Write("transitions_orlen\\Wipe.fvv", "transition one");
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    }
    void TearDown() override { ClearInstalledPacks(); }
    DWORD Run(const std::string& folder, const std::string& name, const std::string& arguments, bool quoted = true)
    {
        return RunSilently(folder, name, arguments, quoted);
    }
    std::string Shared(const std::string& name) const { return CommonData() + "\\Vantorix\\Lumivue\\" + name; }

    TempPack pack;
    TempFolder host{"host"};
};

TEST_F(Silent, InstallDoesTheWizardsWorkLogsItAndRegistersThePack)
{
    // A registration the probe passes over says so in the log.
    RegisterHostInstallation(Edition::Orlen, host.Join("gone") + "\\");
    const std::string diagnostic = pack.Join("diagnostic log.txt");
    ASSERT_EQ(Run(pack.Path(), "setup.exe", "/S /log=\"" + diagnostic + "\""), 0u);
    for (const char* file : {"Styles\\Sunset.lvs", "Styles\\Gold Frame.lvs", "Transitions\\Wipe.lvt"})
        EXPECT_TRUE(PathExists(Shared(file))) << file;
    EXPECT_EQ(pack.Read("install.log"), "*" + Shared("Styles\\Gold Frame.lvs") + "\r\n*" +
                                            Shared("Styles\\Sunset.lvs") + "\r\n*" + Shared("Transitions\\Wipe.lvt") +
                                            "\r\n");
    ExpectUninstallEntry(pack.Path(), 1);  // 34 bytes, rounded up

    const std::string log = ReadWholeFile(diagnostic);
    // The first line names the program and its version.
    EXPECT_EQ(log.substr(25, log.find("\r\n") - 25), "Lumivue Effects Pack installer " PROGRAM_VERSION);
    for (const std::string& line :
         {"Command line: /S /log=\"" + diagnostic + "\"",
          "Lumivue Kestavo 5.0, build 3120, at " + host.Path() + "\\: reads effects from the shared folders",
          "Copy " + pack.Join("styles_orlen") + " to " + Shared("Styles"), std::string("File count: 3, bytes: 34"),
          std::string("Space on C:\\: 34 needed"), std::string("Exit code 0"),
          "Installation passed over, " + host.Join("gone") + "\\lumivue.exe is missing"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    // Without /log, a silent run appends to the log in the temporary folder; so does one
    // whose log cannot be had, saying why.
    DeleteFileA(DefaultLog().c_str());
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "-QUIET"), 0u);
    EXPECT_NE(ReadWholeFile(DefaultLog()).find("Exit code 0"), std::string::npos);
    const std::string unreachable = pack.Join("no such folder\\x.log");
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S /log=\"" + unreachable + "\""), 0u);
    const std::string why = "The log " + unreachable + " could not be opened, so it is written here";
    EXPECT_NE(ReadWholeFile(DefaultLog()).find(why), std::string::npos);

    // A pack that names its version: the entry shows it, a repair keeps the date of the
    // first install, a lower version still installs and says so, and one not made of
    // numbers is refused.
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallEntryKey, "InstallDate", "20250102");
    pack.Write("setup.lvf", "volumeName=Volume 3\r\nversion=3.12\r\n");
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 0u);
    ExpectUninstallEntry(pack.Path(), 1, "3.12");
    pack.Write("setup.lvf", "version=3.9.1\r\nvolumeName=Volume 3\r\n");
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S /log=\"" + diagnostic + "\""), 0u);
    ExpectUninstallEntry(pack.Path(), 1, "3.9.1");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallEntryKey, "InstallDate"), "20250102");
    EXPECT_NE(ReadWholeFile(diagnostic).find("Version 3.9.1 replaces the higher version 3.12"), std::string::npos);
    pack.Write("setup.lvf", "volumeName=Volume 3\r\nversion=3.1 beta\r\n");
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S /log=\"" + diagnostic + "\""), 10u);
    EXPECT_NE(ReadWholeFile(diagnostic).find("its version 3.1 beta is not one to four numbers"), std::string::npos);
}

TEST_F(Silent, EachOutcomeHasItsExitCode)
{
    TempFolder noSetup("nosetup");
    EXPECT_EQ(Run(noSetup.Path(), "setup.exe", "/S"), 10u);
    {
        // A volume name that is a path: refused before anything, the outside log kept.
        TempFolder victim("victim");
        victim.Write("install.log", "kept");
        TempPack climbing("volumeName=..\\..\\..\\" + victim.Path().substr(3) + "\r\n");
        EXPECT_EQ(Run(climbing.Path(), "setup.exe", "/S"), 10u);
        EXPECT_EQ(victim.Read("install.log"), "kept");
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
        EXPECT_NE(ReadWholeFile(DefaultLog()).find("is not valid: its volume name holds the character \\"),
                  std::string::npos);
    }
    {
        TempPack empty;
        EXPECT_EQ(Run(empty.Path(), "setup.exe", "/S"), 12u);
    }
    // A file the host holds open: the copy fails and is rolled back.
    CreateFolders(Shared("Transitions"));
    HANDLE held = CreateFileA(Shared("Transitions\\Wipe.lvt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 1603u);
    CloseHandle(held);
    // The file is named (and on Windows the program that holds it).
    EXPECT_NE(ReadWholeFile(DefaultLog()).find("unable to replace " + Shared("Transitions\\Wipe.lvt") + ", which is in use"),
              std::string::npos)
        << ReadWholeFile(DefaultLog());
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    // More than the drive holds.
    ULARGE_INTEGER free;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &free, nullptr, nullptr));
    WriteSparseFile(pack.Join("transitions_kestavo\\Huge.fvv"), free.QuadPart + (512ull << 20));
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 13u);
    DeleteFileA(pack.Join("transitions_kestavo\\Huge.fvv").c_str());
    {
        // While another run goes on.
        TempPack other;
        ProductRun running(other.Path(), "setup.exe");
        ASSERT_NE(WaitForTopWindow(running.Pid(), "installWindowClass", kWait), nullptr);
        EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 1618u);
    }
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S /bogus"), 1639u);
    EXPECT_NE(ReadWholeFile(DefaultLog()).find("Not understood: /bogus"), std::string::npos);
    ClearHostInstallations();
    const std::string log = pack.Read("install.log");
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 11u);
    EXPECT_EQ(pack.Read("install.log"), log);
}

// What any user can make beforehand steers no run: a global name of the kind an earlier
// version locked with, or the default log as a second name of another file.
TEST_F(Silent, NoUserCanKeepRunsOutOrHaveTheirLogWrittenElsewhere)
{
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Global\\Vantorix.LumivueEffectsPack.Installer");
    TempFolder victim("victim");
    victim.Write("precious.txt", "precious");
    DeleteFileA(DefaultLog().c_str());
    ASSERT_TRUE(CreateHardLinkA(DefaultLog().c_str(), victim.Join("precious.txt").c_str(), nullptr));
    EXPECT_EQ(Run(pack.Path(), "setup.exe", "/S"), 0u);
    CloseHandle(mutex);
    DeleteFileA(DefaultLog().c_str());
    EXPECT_EQ(victim.Read("precious.txt"), "precious");
}

// The command line as deployment tools write it: /S makes the run silent wherever it
// stands (/passive too), and a program path outside ASCII may come without quotes.
TEST_F(Silent, SlashSAnywhereOnTheLineMakesTheRunSilent)
{
    for (const std::string& arguments : {std::string("/bogus /S"), std::string("/log /S"),
                                         "/log=C:\\" + std::string(1100, 'l') + " /S", std::string("/? /quiet")}) {
        DeleteFileA(DefaultLog().c_str());
        EXPECT_EQ(Run(pack.Path(), "setup.exe", arguments), arguments[1] == '?' ? 0u : 1639u) << arguments;
        EXPECT_NE(ReadWholeFile(DefaultLog()).find(arguments[1] == '?' ? "Exit codes" : "Not understood: /"),
                  std::string::npos)
            << arguments;
    }
    EXPECT_FALSE(PathExists(Shared("Styles")));
    TempFolder cafe("Caf\xE9");
    for (const char* name : {"setup.lvf", "styles_orlen\\Sunset.fvh"})
        cafe.Write(name, pack.Read(name));
    const std::string diagnostic = cafe.Join("run.log");
    // With /S, /passive shows nothing either.
    EXPECT_EQ(Run(cafe.Path(), "setup.exe", "/passive /S /log=" + diagnostic, false), 0u);
    EXPECT_TRUE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_NE(ReadWholeFile(diagnostic).find("Command line: /passive /S /log="), std::string::npos);
}

TEST_F(Silent, UninstallRemovesThePackAndItsEntryWithoutAQuestion)
{
    ASSERT_EQ(Run(pack.Path(), "setup.exe", "/S"), 0u);
    ASSERT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    // A file held open stays, listed, and says so by the code; released, it goes.
    HANDLE held = CreateFileA(Shared("Styles\\Sunset.lvs").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    EXPECT_EQ(Run(pack.Path(), "uninstall.exe", "/S"), 21u);
    CloseHandle(held);
    EXPECT_FALSE(PathExists(Shared("Styles\\Gold Frame.lvs")));
    EXPECT_EQ(pack.Read("install.log"), "*" + Shared("Styles\\Sunset.lvs") + "\r\n");
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));  // for the retry
    EXPECT_EQ(Run(pack.Path(), "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_FALSE(PathExists(pack.Join("install.log")));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    // The script still removes the uninstaller.
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(pack.Join("uninstall.exe")); }, kWait));
    // Nothing left to read.
    EXPECT_EQ(Run(pack.Path(), "uninstall.exe", "/S"), 20u);
}

}  // namespace
}  // namespace lvfx
