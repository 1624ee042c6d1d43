/*
 * Starts copies of the program under test, or of another given program, in a test folder, watches
 * and ends them, and drives the installer's pages with keystrokes. ProductRun copies the program,
 * starts it with retries and owns the process handle, ending the process on destruction if it
 * still runs; RunSilently uses it to check that a run ends within 30 s and never makes a window.
 * Under Wine, paths are turned into Unix paths and /bin tools make and remove symbolic links.
 * Uninstall scripts named unlvfx*.bat in the Windows folder are waited for and then deleted.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lvfx {

// The folder is that of the running test program: "C:\t\tests.exe" with name "setup.exe" gives
// "C:\t\setup.exe".
std::string ProductPath(const char* name)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    folder.resize(folder.rfind('\\'));
    return folder + "\\" + name;
}

std::string ShippedPath()
{
    // Forward slashes become backslashes, so "C:/b/setup.exe" becomes "C:\b\setup.exe".
    std::string path = LVFX_SHIPPED_SETUP;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

ProductRun::ProductRun(const std::string& folder, const std::string& fileName, const std::string& arguments,
                       const std::string& startFolder, bool quoted, const std::string& program,
                       const std::string& currentFolder)
{
    // The copy is always made in folder, but the process starts from startFolder's file of that
    // name when startFolder is given.
    std::string copy = folder + "\\" + fileName;
    const std::string source = program.empty() ? ProductPath() : program;
    // FALSE lets the copy overwrite a file left by an earlier run.
    EXPECT_TRUE(CopyFileA(source.c_str(), copy.c_str(), FALSE)) << source << " -> " << copy;
    const std::string& from = startFolder.empty() ? folder : startFolder;
    std::string target = from + "\\" + fileName;
    // Only the program path is quoted: target "C:\p\setup.exe" with "/S" gives "\"C:\p\setup.exe\"
    // /S".
    std::string commandLine = (quoted ? "\"" + target + "\"" : target) + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // Under the links tests' races Wine has once refused a start for a moment: a start is
    // tried three times (no test is about the start itself).
    BOOL started = FALSE;
    DWORD error = 0;
    for (int tries = 0; tries < 3 && !started; ++tries) {
        if (tries)
            Sleep(200);
        // CreateProcessA may write into the command line, so it gets the string's own writable
        // buffer; the process's current folder is currentFolder, or else the folder it starts
        // from.
        started = CreateProcessA(target.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 (currentFolder.empty() ? from : currentFolder).c_str(), &startup, &info);
        error = started ? 0 : GetLastError();
    }
    EXPECT_TRUE(started) << target << " (error " << error << ")";
    // On failure no handle is stored, and every member checks process_ before using it.
    if (!started)
        return;
    // Only the process handle is kept; the thread's is not needed.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
}

namespace {
struct WindowSearch {
    DWORD pid;
    bool found;
};

BOOL CALLBACK NoteWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The enumeration is never stopped, and found stays true once any window of the process has
    // been seen.
    search->found = search->found || pid == search->pid;
    return TRUE;
}

}  // namespace

std::string UnixPath(const std::string& path)
{
    // wine_get_unix_file_name is exported by Wine's kernel32 only; its result is allocated on the
    // process heap and freed here with HeapFree.
    typedef char*(CDECL * ToUnix)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    WCHAR wide[MAX_PATH];
    // Outside Wine, or for a path that does not fit MAX_PATH wide characters, the result is an
    // empty string.
    if (!toUnix || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH))
        return "";
    char* unix = toUnix(wide);
    std::string result = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

std::vector<std::string> Scripts()
{
    char folder[MAX_PATH] = "";
    GetWindowsDirectoryA(folder, sizeof folder);
    std::vector<std::string> scripts;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\unlvfx*.bat").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return scripts;
    do
        scripts.push_back(std::string(folder) + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return scripts;
}

void EndUninstallScript()
{
    // Waits up to 30 s for the scripts to go, then deletes any left so later tests start without
    // them.
    EXPECT_TRUE(WaitUntil([] { return Scripts().empty(); }, 30000));
    for (const std::string& script : Scripts())
        DeleteFileA(script.c_str());
}

DWORD RunSilently(const std::string& folder, const std::string& fileName, const std::string& arguments, bool quoted,
                  const std::string& program)
{
    ProductRun run(folder, fileName, arguments, "", quoted, program);
    WindowSearch search = {run.Pid(), false};
    // Stays 0xDEAD if the process has not ended within 30 s.
    DWORD code = 0xDEAD;
    bool ended = WaitUntil([&] {
        // Windows are looked for at each poll, so a window is seen only if it exists at one of
        // them.
        EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
        return run.WaitForExit(0, &code);
    }, 30000);
    EXPECT_TRUE(ended) << fileName << " " << arguments;
    EXPECT_FALSE(search.found) << fileName << " " << arguments << " made a window";
    return code;
}

// Runs a Unix tool of /bin with the arguments (each quoted) and waits for it.
void RunUnixTool(const char* tool, const std::vector<std::string>& arguments)
{
    std::string command = tool;
    // Each argument is wrapped in double quotes: ln with {"-sfn", "/a", "/b"} gives ln "-sfn" "/a"
    // "/b".
    for (const std::string& argument : arguments)
        command += " \"" + argument + "\"";
    // Z: is Wine's drive for the Unix root, so this names the tool in /bin.
    const std::string program = std::string("Z:\\bin\\") + tool;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &info))
        << command;
    // Waits up to 10 s; the tool's exit code is not read.
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

bool MakeLink(const std::string& link, const std::string& target)
{
    // Windows' own call is a stub in Wine: the link is made as Unix makes it.
    RunUnixTool("ln", {"-sfn", UnixPath(target), UnixPath(link)});
    // Succeeds only once the link's target can be seen through it from the Windows side, within 5
    // s.
    return WaitUntil([&] { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000);
}

void RemoveLink(const std::string& link)
{
    RunUnixTool("rm", {"-f", UnixPath(link)});
}

ProductRun::~ProductRun()
{
    if (!process_)
        return;
    if (Running()) {
        // Exit code 99 marks a run ended by the test.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

void ProductRun::Kill()
{
    if (!process_)
        return;
    // The handle is kept, so a later WaitForExit reports the exit code 99.
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
}

bool ProductRun::Running() const
{
    // False when no process was started.
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ProductRun::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
    // False when no process was started or it has not ended within the time; exitCode is then left
    // untouched.
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

HWND WaitForPage(HWND frame, const char* className, DWORD timeoutMs)
{
    HWND page = nullptr;
    // Shown once its buttons and controls are made.
    WaitUntil([&] { return (page = FindWindowExA(frame, nullptr, className, nullptr)) && IsWindowVisible(page); },
              timeoutMs);
    // A page found but still hidden when the time ran out counts as not shown.
    if (page && !IsWindowVisible(page))
        page = nullptr;
    return page;
}

void PressEnter(HWND frame)
{
    ActivateWindow(frame);
    PressKey(VK_RETURN);
}

// Presses Enter on the page of class shown until the frame shows another: a key sent
// while another window had the focus (a program just started, say) is sent again.
static void LeaveWithEnter(HWND frame, const char* shown)
{
    HWND page = FindWindowExA(frame, nullptr, shown, nullptr);
    // Stops when the page is gone, when there was no page to begin with, or after 5 tries of up to
    // 4 s each.
    for (int tries = 0; tries < 5 && page && FindWindowExA(frame, nullptr, shown, nullptr) == page; ++tries) {
        PressEnter(frame);
        WaitUntil([&] { return FindWindowExA(frame, nullptr, shown, nullptr) != page; }, 4000);
    }
}

void WalkToTheCopy(HWND frame)
{
    // A failed ASSERT here ends only this helper; the calling test goes on.
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
    LeaveWithEnter(frame, "step1WindowClass");  // Next
    ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
    LeaveWithEnter(frame, "step2WindowClass");  // I Agree: the space check runs and leads on by itself
    ASSERT_NE(WaitForPage(frame, "step6WindowClass"), nullptr);
    PressEnter(frame);  // Install Now
}

}  // namespace lvfx
