// The self-removal script's text, byte for byte, for ordinary folders and for folders
// whose names a batch line would misread; and the quoting rule on its own.
#include <string>

#include "base/failure.h"
#include "state_fixture.h"
#include "test_support.h"
#include "uninstall/script_text.h"
#include "uninstall/uninstall_script.h"

namespace lvfx {
namespace {

std::string ShortPath(const std::string& path)
{
    char out[1024] = "";
    EXPECT_NE(GetShortPathNameA(path.c_str(), out, sizeof out), 0u) << path;
    return out;
}

std::string Doubled(const std::string& path)
{
    std::string out;
    for (char c : path)
        out += c == '%' ? "%%" : std::string(1, c);
    return out;
}

std::string Quoted(const std::string& path)
{
    return "\"" + Doubled(path) + "\"";
}

// "echo [" + blanks + text + blanks + "]": 66 characters between the brackets.
std::string BoxLine(int before, const std::string& text, int after)
{
    EXPECT_EQ(before + text.size() + after, 66u) << text;
    return "echo [" + std::string(before, ' ') + text + std::string(after, ' ') + "]\r\n";
}

// The whole script, as the arguments of lines 3 and 4, 5, 18 (inside its quotes) and 19 give it.
std::string ExpectedScript(const std::string& uninstaller, const std::string& windows, const std::string& folder,
                           const std::string& script)
{
    const std::string blank = BoxLine(66, "", 0);
    return "@echo off\r\n:aa\r\n"
           "del " + uninstaller + "\r\n"
           "if exist " + uninstaller + " goto aa\r\n"
           "cd " + windows + " > nul\r\n"
           "cls\r\n" +
           BoxLine(0, std::string(66, '='), 0) + blank +
           BoxLine(15, "Program successfully uninstalled", 19) + blank +
           BoxLine(13, "Even though the process is complete,", 17) +
           BoxLine(10, "Windows sometimes leaves this window open", 15) + blank +
           BoxLine(10, "You can close this window by pressing ALT+F4", 12) + blank +
           BoxLine(0, std::string(66, '='), 0) +
           "echo (Note: The following errors are normal in this window.)\r\n"
           "rmdir \"" + folder + "\" > nul\r\n"
           "del " + script + " > nul\r\n\r\n";
}

class ScriptTest : public StateTest {
protected:
    // An install folder named name, holding the uninstaller.
    std::string InstallFolder(const std::string& name)
    {
        std::string folder = root.Join(name);
        WriteWholeFile(folder + "\\uninstall.exe", "MZ");
        return folder;
    }
    std::string Write(const std::string& folder, const std::string& scriptPath,
                      const std::string& windows = "C:\\windows")
    {
        Failure failure = {};
        EXPECT_EQ(WriteUninstallScript(scriptPath.c_str(), (folder + "\\uninstall.exe").c_str(), folder.c_str(),
                                       windows.c_str(), &failure), 1);
        return ReadWholeFile(scriptPath);
    }
    TempFolder root{"script"};
};

TEST_F(ScriptTest, PlainFolderUsesTheShortFormsBare)
{
    std::string folder = InstallFolder("Effects3");
    std::string script = root.Join("unlvfx.bat");
    std::string uninstaller = ShortPath(folder + "\\uninstall.exe");
    EXPECT_EQ(Write(folder, script), ExpectedScript(uninstaller, "C:\\windows", ShortPath(folder), script));
}

TEST_F(ScriptTest, FolderWithBlanksUsesShortFormsAndQuotesTheLongOnes)
{
    std::string folder = InstallFolder("Lumivue Effects Pack - Volume 3");
    std::string uninstaller = ShortPath(folder + "\\uninstall.exe");
    ASSERT_EQ(uninstaller.find(' '), std::string::npos);
    std::string script = folder + "\\unlvfx.bat";
    EXPECT_EQ(Write(folder, script, "C:\\My Windows"),
              ExpectedScript(uninstaller, "\"C:\\My Windows\"", ShortPath(folder), "\"" + script + "\""));
}

TEST_F(ScriptTest, FoldersNamedWithPercentOrAmpersandAreQuotedWithPercentsDoubled)
{
    for (const char* name : {"100% Pack", "Rock&Roll", "a&b", "x%y", "p,q", "a;b=c"}) {
        std::string folder = InstallFolder(name);
        std::string script = folder + "\\unlvfx.bat";
        std::string uninstaller = ShortPath(folder + "\\uninstall.exe");
        std::string shortFolder = ShortPath(folder);
        // A short form that kept the character needs the quotes too.
        std::string bare = NeedsScriptQuotes(uninstaller.c_str()) ? Quoted(uninstaller) : uninstaller;
        EXPECT_EQ(Write(folder, script), ExpectedScript(bare, "C:\\windows", Doubled(shortFolder), Quoted(script)))
            << name;
    }
}

TEST_F(ScriptTest, PathsWithoutShortFormAreWrittenLongInQuotes)
{
    // Neither the uninstaller nor the folder exists any more.
    std::string folder = root.Join("gone 100%");
    std::string script = root.Join("unlvfx.bat");
    EXPECT_EQ(Write(folder, script),
              ExpectedScript(Quoted(folder + "\\uninstall.exe"), "C:\\windows", Doubled(folder), script));
}

TEST_F(ScriptTest, PathsBeyondAsciiReachTheScriptThroughItsEnvironment)
{
    // cmd reads the script in the console's code page: such a path waits in a variable of
    // the environment that cmd inherits. The folder is not there yet, so has no short form.
    std::string folder = root.Join("gone Café");
    std::string windows = root.Join("Wíndows");
    CreateFolders(windows);
    std::string script = root.Join("Café.bat");
    EXPECT_EQ(Write(folder, script, windows), ExpectedScript("\"%LVFX_UNINSTALLER%\"", "\"%LVFX_WINDOWS%\"",
                                                             "%LVFX_FOLDER%", "\"%LVFX_SCRIPT%\""));
    char value[MAX_PATH] = "";
    GetEnvironmentVariableA("LVFX_FOLDER", value, sizeof value);
    EXPECT_EQ(value, folder);

    // cmd finds them there: the uninstaller (made now), its folder and the script go.
    WriteWholeFile(folder + "\\uninstall.exe", "MZ");
    std::string command = "cmd.exe /c \"" + script + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    EXPECT_FALSE(PathExists(folder));
    EXPECT_FALSE(PathExists(script));
}

TEST_F(ScriptTest, UnwritableScriptAsksForTheBoxAndReturns3)
{
    std::string script = root.Join("no such folder\\unlvfx.bat");
    Failure failure = {};
    EXPECT_EQ(WriteUninstallScript(script.c_str(), root.Join("uninstall.exe").c_str(), root.Path().c_str(), "C:\\windows", &failure), 3);
    EXPECT_STREQ(failure.text, "Could not open uninstall file for writing");
    EXPECT_EQ(failure.box, 1);
    EXPECT_NE(failure.error, 0u);
    EXPECT_FALSE(PathExists(script));
}

TEST_F(ScriptTest, PathThatNoQuotingCanHoldWritesNoScript)
{
    std::string script = root.Join("unlvfx.bat");
    Failure failure = {};
    EXPECT_EQ(WriteUninstallScript(script.c_str(), root.Join("uninstall.exe").c_str(), root.Path().c_str(), "C:\\win\"dows", &failure), 3);
    EXPECT_EQ(WriteUninstallScript(script.c_str(), root.Join("uninstall.exe").c_str(), root.Path().c_str(), "C:\\win\r\ndows", &failure), 3);
    EXPECT_EQ(failure.box, 0);
    EXPECT_FALSE(PathExists(script));
}

TEST(ScriptText, OnlyPathsWithBatchCharactersAreQuotedAndNothingIsCut)
{
    char out[SCRIPT_ARGUMENT_SIZE];
    auto argument = [&](const std::string& path, int quote) {
        EXPECT_TRUE(FormatScriptPath(out, sizeof out, path.c_str(), quote)) << path;
        return std::string(out);
    };
    EXPECT_EQ(argument("C:\\Data_1\\UNIN~1.EXE", 0), "C:\\Data_1\\UNIN~1.EXE");
    // The command interpreter splits at blanks, "," ";" "="; the rest mean something.
    for (char c : std::string("%&^|<>() ,;=!$#@'{}+`\t\xE9"))
        EXPECT_EQ(argument(std::string("C:\\a") + c, 0), std::string("\"C:\\a") + c + (c == '%' ? "%" : "") + "\"")
            << c;
    for (const char* unfit : {"C:\\a\"b", "C:\\a\rb", "C:\\a\nb"})
        EXPECT_TRUE(UnfitForScript(unfit)) << unfit;
    EXPECT_FALSE(UnfitForScript("C:\\100% & 5%"));
    EXPECT_EQ(argument("C:\\100% & 5%", 0), "\"C:\\100%% & 5%%\"");
    EXPECT_EQ(argument("C:\\plain", 1), "\"C:\\plain\"");
    EXPECT_EQ(argument(std::string(1023, '%'), 0), "\"" + std::string(2046, '%') + "\"");
    // A buffer too small cuts, but never between the two signs of a doubled "%".
    char small[8];
    EXPECT_FALSE(DoubleScriptPercents(small, sizeof small, "ab%%%"));
    EXPECT_STREQ(small, "ab%%%%");
}

}  // namespace
}  // namespace lvfx
