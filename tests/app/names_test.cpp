// Folder and file names beyond the machine's code page, on the real executable: with the
// UTF-8 code page they install and uninstall completely and are never taken for a
// look-alike; a copy that runs in the machine's code page (what Windows before 10 1903
// makes of it) refuses what it cannot name; and what earlier copies wrote in that code
// page is read right. CTest runs this group under code page 1252 and again under 1251.
// This executable runs in UTF-8 itself (tests/app/utf8.manifest).
#include <stdlib.h>

#include <string>

#include "base/code_page.h"
#include "test_support.h"

namespace lvfx {
namespace {

std::string InCodePage(unsigned codePage, const std::wstring& text)
{
    char out[1024] = "";
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    wchar_t out[1024] = L"";
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out, 1024);
    return out;
}

const char kEntryKeys[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class Names : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
        // The second run must really be in the code page it was started for.
        if (const char* expected = getenv("LVFX_EXPECT_CODE_PAGE")) {
            ASSERT_EQ(LegacyCodePage(), strtoul(expected, nullptr, 10));
        }
        ClearInstalledPacks();
    }
    void TearDown() override
    {
        for (const std::string& key : extraEntries)
            DeleteRegistryTree(HKEY_LOCAL_MACHINE, kEntryKeys + key);
        ClearInstalledPacks();
    }
    // A pack named volume, with one style for hosts that read their own styles folder.
    static void MakePack(const std::string& folder, const std::string& volume, const std::string& style)
    {
        WriteWholeFile(folder + "\\setup.lvf", "volumeName=" + volume + "\r\n");
        WriteWholeFile(folder + "\\styles_orlen\\" + style, "style");
    }
    // A host of version 4.0 in folder: it reads styles from folder\styles.
    static void MakeHost(const std::string& folder) { RegisterHost(Edition::Orlen, folder, "4.0.2500\r\n"); }

    std::vector<std::string> extraEntries;
};

TEST_F(Names, AnyFolderAndFileNameInstallsAndUninstallsCompletely)
{
    TempFolder user("Пётр");
    TempFolder programs("Программы");
    // Longer than MAX_PATH bytes in UTF-8, well inside MAX_PATH characters.
    std::string longName;
    for (int i = 0; i < 120; ++i)
        longName += "Ж";
    const std::string pack = user.Join(longName);
    const std::string host = programs.Join("Lumivue");
    MakePack(pack, "Volume 3", "Закат.fvh");
    MakeHost(host);
    ASSERT_EQ(RunSilently(pack, "setup.exe", "/S"), 0u);
    const std::string installed = host + "\\styles\\Закат.lvs";
    EXPECT_TRUE(PathExists(installed));
    // New log lines are UTF-8, whatever the machine's code page.
    EXPECT_EQ(ReadWholeFile(pack + "\\install.log"), "*" + installed + "\r\n");
    ExpectUninstallEntry(pack, 1);

    EXPECT_EQ(RunSilently(pack, "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(installed));
    EXPECT_FALSE(PathExists(pack + "\\install.log"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    EXPECT_FALSE(PathExists(pack + "\\uninstall.exe"));
    EndUninstallScript();

    // A volume name of 40 characters, 120 bytes in UTF-8.
    std::string volume;
    for (int i = 0; i < 20; ++i)
        volume += "效果";
    extraEntries.push_back("Lumivue Effects Pack - " + volume);
    MakePack(pack, volume, "Закат.fvh");
    ASSERT_EQ(RunSilently(pack, "setup.exe", "/S"), 0u);
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntryKeys + extraEntries.back()));
    EXPECT_EQ(RunSilently(pack, "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(installed));
    EndUninstallScript();
}

TEST_F(Names, LookAlikeOfTheFolderIsNeverTaken)
{
    // Code page 1251 has no "é": the ANSI form of "Café" would be "Cafe".
    TempFolder packs("packs");
    TempFolder host("host");
    MakePack(packs.Join("Café"), "Volume 3", "Real.fvh");
    MakePack(packs.Join("Cafe"), "Volume 4", "Decoy.fvh");
    MakeHost(host.Path());
    ASSERT_EQ(RunSilently(packs.Join("Café"), "setup.exe", "/S"), 0u);
    EXPECT_TRUE(host.Exists("styles\\Real.lvs"));
    EXPECT_FALSE(host.Exists("styles\\Decoy.lvs"));
    EXPECT_TRUE(PathExists(packs.Join("Café\\install.log")));
    EXPECT_FALSE(PathExists(packs.Join("Cafe\\install.log")));
}

TEST_F(Names, WhatEarlierCopiesWroteInTheMachinesCodePageIsReadRight)
{
    const unsigned legacy = LegacyCodePage();
    const bool cyrillic = legacy == 1251;
    const std::wstring volume = cyrillic ? L"Выпуск Закат ©" : L"Édition Café ©";
    const std::wstring oldStyle = cyrillic ? L"Закат.lvs" : L"Café.lvs";
    const std::string name = "Lumivue Effects Pack - " + InCodePage(CP_UTF8, volume);
    extraEntries.push_back(name);
    TempPack pack("volumeName=" + InCodePage(legacy, volume) + "\r\n");
    pack.Write("styles_orlen\\New.fvh", "style");
    TempFolder host("host");
    MakeHost(host.Path());
    // An earlier install's style and its log line, as the program wrote them before.
    const std::string oldPath = host.Join("styles\\" + InCodePage(CP_UTF8, oldStyle));
    WriteWholeFile(oldPath, "old");
    const std::string oldLine = "*" + InCodePage(legacy, FromUtf8(oldPath)) + "\r\n";
    pack.Write("install.log", oldLine);

    // The terms as the wizard shows them.
    const std::wstring terms = cyrillic ? L"Условия © Закат" : L"Conditions © Café";
    pack.Write("license.txt", InCodePage(legacy, terms));
    {
        ProductRun wizard(pack.Path(), "setup.exe");
        HWND frame = WaitForTopWindow(wizard.Pid(), "installWindowClass", 20000);
        ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
        PressEnter(frame);
        HWND page = WaitForPage(frame, "step2WindowClass");
        wchar_t shown[64] = L"";
        WaitUntil([&] {
            HWND box = FindWindowExA(page, nullptr, "RichEdit", nullptr);
            return box && SendMessageW(box, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(shown)) > 0;
        }, 20000);
        EXPECT_EQ(std::wstring(shown), terms);
    }

    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kEntryKeys + name, "DisplayName"), name);
    // The entry as the program left it before: its files in the machine's code page.
    const std::string entryFolder = CommonData() + "\\Vantorix\\Uninstall\\" + name;
    WriteWholeFile(entryFolder + "\\setup.lvf", "volumeName=" + InCodePage(legacy, volume) + "\r\n");
    WriteWholeFile(entryFolder + "\\install.log",
                   oldLine + "*" + InCodePage(legacy, FromUtf8(host.Join("styles\\New.lvs"))) + "\r\n");

    EXPECT_EQ(RunSilently(entryFolder, "uninstall.exe", "/S"), 0u);
    EXPECT_FALSE(PathExists(oldPath));
    EXPECT_FALSE(host.Exists("styles\\New.lvs"));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kEntryKeys + name));
    EndUninstallScript();
}

TEST_F(Names, WithoutTheUtf8CodePageWhatCannotBeNamedIsRefused)
{
    // The program as Windows 7 to 10 1809 run it: the manifest's code page is not honoured.
    TempFolder work("work");
    std::string program = ReadWholeFile(ProductPath());
    for (const char* element : {"<activeCodePage", "</activeCodePage"}) {
        size_t at = program.find(element);
        ASSERT_NE(at, std::string::npos) << element;
        program[program.find("Page", at)] = 'X';
    }
    const std::string legacyProgram = work.Join("legacy.exe");
    WriteWholeFile(legacyProgram, program);
    const std::string log = work.Join("diagnostic.log");
    const std::string logSwitch = " /log=\"" + log + "\"";
    // Greek has no form in code page 1252 or 1251.
    MakePack(work.Join("Ωmega pack"), "Volume 3", "A.fvh");
    EXPECT_EQ(RunSilently(work.Join("Ωmega pack"), "setup.exe", "/S" + logSwitch, true, legacyProgram), 10u);
    EXPECT_NE(ReadWholeFile(log).find("This system cannot name the folder " + work.Join("?mega pack")),
              std::string::npos)
        << ReadWholeFile(log);

    TempPack pack;
    pack.Write("styles_orlen\\A.fvh", "style");
    pack.Write("styles_orlen\\Ωmega.fvh", "style");
    TempFolder host("host");
    MakeHost(host.Path());
    MakeHost(work.Join("Ωhost"));
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S" + logSwitch, true, legacyProgram), 1603u);
    EXPECT_FALSE(host.Exists("styles\\A.lvs"));  // the count refused it: nothing was copied
    EXPECT_NE(ReadWholeFile(log).find("this system cannot name the file ?mega.fvh"), std::string::npos);
    EXPECT_NE(ReadWholeFile(log).find("Installation passed over, this system cannot name its folder: " +
                                      work.Join("?host") + "\\"),
              std::string::npos);

    DeleteFileA(pack.Join("styles_orlen\\Ωmega.fvh").c_str());
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S" + logSwitch, true, legacyProgram), 0u);
    EXPECT_TRUE(host.Exists("styles\\A.lvs"));
    EXPECT_FALSE(PathExists(work.Join("Ωhost\\styles\\A.lvs")));
}

}  // namespace
}  // namespace lvfx
