// The help page: an elevated program hands it to the desktop's shell, which opens it as
// the signed-in user; where that shell cannot be had, it is not opened at all. Wine runs
// every process elevated, this one too.
#include <exdisp.h>
#include <objbase.h>

#include <stdlib.h>

#include <string>

#include "base/trace.h"
#include "test_support.h"
#include "ui/help_launch.h"

namespace lvfx {
namespace {

// Stands for a desktop without its shell: asked for the shell's window list, COM finds
// this process's own class object first, and it has none to give.
struct NoShellWindows : IClassFactory {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override
    {
        *out = nullptr;
        return CO_E_SERVER_EXEC_FAILURE;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// Documents "*.lvfxhelp" open with help_recorder.exe, which notes who started it.
class OpenHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string recorder = ProductPath();
        recorder.replace(recorder.rfind('\\') + 1, std::string::npos, "help_recorder.exe");
        SetRegistryString(HKEY_CLASSES_ROOT, ".lvfxhelp", "", "lvfxhelpfile");
        SetRegistryString(HKEY_CLASSES_ROOT, "lvfxhelpfile\\shell\\open\\command", "", "\"" + recorder + "\" \"%1\"");
        folder.Write("index.lvfxhelp", "<p>help</p>");
        // Under Wine the desktop's shell (explorer.exe) owns the desktop window.
        GetWindowThreadProcessId(GetDesktopWindow(), &desktopShell);
    }
    void TearDown() override
    {
        DeleteRegistryTree(HKEY_CLASSES_ROOT, ".lvfxhelp");
        DeleteRegistryTree(HKEY_CLASSES_ROOT, "lvfxhelpfile");
    }
    // The process that opened the document; 0 when none did within the time.
    DWORD Opener(DWORD timeoutMs) const
    {
        std::string text;
        WaitUntil([&] { return !(text = folder.Read("index.lvfxhelp.opened")).empty(); }, timeoutMs);
        return strtoul(text.c_str(), nullptr, 10);
    }

    TempFolder folder;
    const std::string document = folder.Join("index.lvfxhelp");
    DWORD desktopShell = 0;
};

TEST_F(OpenHelpTest, ElevatedHandsTheDocumentToTheDesktopsShell)
{
    ASSERT_NE(desktopShell, GetCurrentProcessId());
    // A shell just started takes a moment to offer its window list.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_TRUE(WaitUntil([] {
        IShellWindows* windows = nullptr;
        HRESULT result = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                          reinterpret_cast<void**>(&windows));
        if (windows)
            windows->Release();
        return SUCCEEDED(result);
    }, 20000));
    CoUninitialize();
    EXPECT_EQ(OpenHelp(nullptr, document.c_str()), 1);
    EXPECT_EQ(Opener(20000), desktopShell);
}

TEST_F(OpenHelpTest, ElevatedWithoutTheDesktopsShellOpensNothingAndSaysSo)
{
    const std::string log = CommonData() + "\\lvfx-help.log";
    DeleteFileA(log.c_str());
    ASSERT_TRUE(OpenDiagnosticLog(log.c_str()));  // stays open: Trace has no close
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    NoShellWindows noShell;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_ShellWindows, &noShell, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_EQ(OpenHelp(nullptr, document.c_str()), 1);
    CoRevokeClassObject(cookie);
    CoUninitialize();
    EXPECT_EQ(Opener(2000), 0u);
    const std::string lines = ReadWholeFile(log);
    EXPECT_NE(lines.find("Help not opened: the desktop's shell could not open it as the signed-in user"),
              std::string::npos);
    EXPECT_NE(lines.find("(CoCreateInstance(ShellWindows): 0x80080005)"), std::string::npos) << lines;
}

TEST_F(OpenHelpTest, MissingDocumentRaisesNothing)
{
    EXPECT_EQ(OpenHelp(nullptr, folder.Join("help\\index.html").c_str()), 1);
    EXPECT_TRUE(NoMessageBox(GetCurrentProcessId(), 500));
    EXPECT_TRUE(NoMessageBox(desktopShell, 500));
}

}  // namespace
}  // namespace lvfx
