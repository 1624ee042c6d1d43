#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lvfx {

std::string ProductPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    folder.resize(folder.rfind('\\'));
    return folder + "\\setup.exe";
}

std::string ShippedPath()
{
    std::string path = LVFX_SHIPPED_SETUP;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

ProductRun::ProductRun(const std::string& folder, const std::string& fileName, const std::string& arguments,
                       const std::string& startFolder, bool quoted)
{
    std::string copy = folder + "\\" + fileName;
    EXPECT_TRUE(CopyFileA(ProductPath().c_str(), copy.c_str(), FALSE)) << ProductPath() << " -> " << copy;
    const std::string& from = startFolder.empty() ? folder : startFolder;
    std::string target = from + "\\" + fileName;
    std::string commandLine = (quoted ? "\"" + target + "\"" : target) + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    BOOL started = CreateProcessA(target.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  from.c_str(), &startup, &info);
    EXPECT_TRUE(started) << target;
    if (!started)
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
}

ProductRun::~ProductRun()
{
    if (!process_)
        return;
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

void ProductRun::Kill()
{
    if (!process_)
        return;
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
}

bool ProductRun::Running() const
{
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ProductRun::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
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
    WaitUntil([&] { return (page = FindWindowExA(frame, nullptr, className, nullptr)) != nullptr; }, timeoutMs);
    return page;
}

void PressEnter(HWND frame)
{
    ActivateWindow(frame);
    PressKey(VK_RETURN);
}

void WalkToTheCopy(HWND frame)
{
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(WaitForPage(frame, "step1WindowClass"), nullptr);
    PressEnter(frame);  // Next
    ASSERT_NE(WaitForPage(frame, "step2WindowClass"), nullptr);
    PressEnter(frame);  // I Agree: the space check runs and leads on by itself
    ASSERT_NE(WaitForPage(frame, "step6WindowClass"), nullptr);
    PressEnter(frame);  // Install Now
}

}  // namespace lvfx
