// The publisher's tool on the real executable, lvpack.exe: the demo pack passes its check;
// each problem an administrator would otherwise meet first is found and named; the list it
// writes is the one the installer and sha256sum read.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

// scripts/demo-pack, as the demo lays it out.
std::string DemoPack()
{
    std::string path = LVFX_DEMO_PACK;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}
const std::string kDemoPack = DemoPack();

// The demo pack's files, copied into pack.
void CopyDemoPack(const TempFolder& pack)
{
    const char* const files[] = {"setup.lvf", "license.txt", "styles_kestavo\\Gold Frame.fvh",
                                 "styles_orlen\\Aurora Glow.fvh", "transitions_orlen\\Page Curl.fvv"};
    for (const char* file : files)
        pack.Write(file, ReadWholeFile(kDemoPack + "\\" + file));
}

// Runs lvpack with arguments: its exit code, and what it wrote in output.
DWORD RunTool(const std::string& arguments, std::string* output)
{
    TempFolder work("tool");
    const std::string outPath = work.Join("out.txt");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = out;
    PROCESS_INFORMATION info = {};
    std::string command = "\"" + ProductPath("lvpack.exe") + "\" " + arguments;
    DWORD code = 0xDEAD;
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &info)) {
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0) << arguments;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    CloseHandle(out);
    *output = ReadWholeFile(outPath);
    return code;
}

TEST(PackTool, FindsEachProblemTheInstallerWouldMeetAndSealsWhatItReads)
{
    // The demo pack itself, every file of it (the check writes nothing).
    std::string output;
    EXPECT_EQ(RunTool("check \"" + kDemoPack + "\"", &output), 0u) << output;
    EXPECT_NE(output.find("No problem found."), std::string::npos) << output;
    const struct {
        const char* what;
        void (*make)(const TempFolder& pack);
        const char* line;  // the start of the line that names it
        const char* count = "1 problem found.";
    } problems[] = {
        {"a volume name the program refuses", [](const TempFolder& p) { p.Write("setup.lvf", "volumeName=A/B\r\n"); },
         "setup.lvf: its volume name holds the character /"},
        {"no setup file", [](const TempFolder& p) { DeleteFileA(p.Join("setup.lvf").c_str()); },
         "setup.lvf: missing"},
        {"terms longer than the page shows",
         [](const TempFolder& p) { p.Write("license.txt", std::string(40001, 't')); },
         "license.txt: 40001 bytes: the terms page shows only the first 40000"},
        {"a folder inside a content folder", [](const TempFolder& p) { p.MakeFolder("styles_orlen\\More"); },
         "styles_orlen\\More: a folder inside a content folder"},
        {"a second name of another file",
         [](const TempFolder& p) {
             CreateHardLinkA(p.Join("styles_orlen\\Twin.fvh").c_str(), p.Join("license.txt").c_str(), nullptr);
         },
         "styles_orlen\\Twin.fvh: a second name of another file", "2 problems found."},  // the other name too
        {"a name the code page cannot hold",
         [](const TempFolder& p) {
             const std::wstring name = std::wstring(p.Path().begin(), p.Path().end()) + L"\\styles_orlen\\\x4E01.fvh";
             CloseHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
         },
         ".fvh: a name that code page"},
    };
    for (const auto& problem : problems) {
        SCOPED_TRACE(problem.what);
        TempFolder pack("pack");
        CopyDemoPack(pack);
        problem.make(pack);
        EXPECT_EQ(RunTool("check \"" + pack.Path() + "\"", &output), 1u);
        EXPECT_NE(output.find(problem.line), std::string::npos) << output;
        EXPECT_NE(output.find(problem.count), std::string::npos) << output;
    }

    // Sealed: the list names each file the install reads, as sha256sum writes it; then a
    // changed, an extra and a missing effect are each found.
    TempFolder pack("pack");
    CopyDemoPack(pack);
    ASSERT_EQ(RunTool("seal \"" + pack.Path() + "\"", &output), 0u) << output;
    EXPECT_NE(output.find("pack.sha256: 5 files listed."), std::string::npos) << output;
    const std::string list = pack.Read("pack.sha256");
    EXPECT_NE(list.find("  styles_kestavo/Gold Frame.fvh\n"), std::string::npos) << list;
    EXPECT_NE(list.find("  setup.lvf\n"), std::string::npos) << list;
    EXPECT_EQ(RunTool("check \"" + pack.Path() + "\"", &output), 0u) << output;
    pack.Write("styles_orlen\\Aurora Glow.fvh", "changed");
    pack.Write("styles_orlen\\Extra.fvh", "extra");
    DeleteFileA(pack.Join("transitions_orlen\\Page Curl.fvv").c_str());
    EXPECT_EQ(RunTool("check \"" + pack.Path() + "\"", &output), 1u);
    for (const char* line : {"styles_orlen\\Aurora Glow.fvh: differs from its hash in pack.sha256",
                             "styles_orlen\\Extra.fvh: not listed in pack.sha256",
                             "transitions_orlen\\Page Curl.fvv: listed in pack.sha256 but missing",
                             "3 problems found."})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

}  // namespace
}  // namespace lvfx
