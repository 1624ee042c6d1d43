#include "ui/help_launch.h"

#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "base/scoped.h"
#include "base/trace.h"

using ScopedBstr = Scoped<BSTR, SysFreeString>;

// One COM interface, released when its scope ends.
template <class Interface>
class ScopedInterface {
public:
    ScopedInterface() = default;
    ~ScopedInterface()
    {
        if (held_)
            held_->Release();
    }
    ScopedInterface(const ScopedInterface&) = delete;
    ScopedInterface& operator=(const ScopedInterface&) = delete;

    Interface* operator->() const { return held_; }
    // Where a call puts the interface it hands out.
    Interface** Out() { return &held_; }
    void** OutVoid() { return reinterpret_cast<void**>(&held_); }
    // A step of the way: it went when the call said S_OK and handed the interface out.
    // Otherwise *result says why not (S_FALSE: the shell found nothing).
    bool Took(HRESULT call, HRESULT* result) const
    {
        *result = call == S_OK && !held_ ? E_POINTER : call;
        return *result == S_OK;
    }

private:
    Interface* held_ = nullptr;
};

// 1 unless the token says the process is not elevated: in doubt, the careful way.
static int RunsElevated()
{
    HANDLE opened;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
        return 1;
    ScopedHandle token(opened);
    TOKEN_ELEVATION elevation = {};
    DWORD size;
    return !GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size) ||
           elevation.TokenIsElevated;
}

// Opens file with the ShellExecute of the desktop's own shell (its Shell.Application,
// reached through the desktop window's view), which runs it as the signed-in user at the
// shell's integrity. Only a running shell serves: the window list is asked of a server
// in another process, never made in this one. *step names the call that failed.
static HRESULT ShellExecuteFromDesktop(BSTR file, const char** step)
{
    ScopedInterface<IShellWindows> windows;
    ScopedInterface<IDispatch> desktop, background, application;
    ScopedInterface<IServiceProvider> provider;
    ScopedInterface<IShellBrowser> browser;
    ScopedInterface<IShellView> view;
    ScopedInterface<IShellFolderViewDual> folderView;
    ScopedInterface<IShellDispatch2> shell;
    HRESULT result;
    *step = "CoCreateInstance(ShellWindows)";
    if (!windows.Took(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                       windows.OutVoid()),
                      &result))
        return result;
    VARIANT desktopFolder = {}, noRoot = {};
    V_VT(&desktopFolder) = VT_I4;
    V_I4(&desktopFolder) = CSIDL_DESKTOP;
    long window = 0;
    *step = "FindWindowSW";
    if (!desktop.Took(windows->FindWindowSW(&desktopFolder, &noRoot, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                                            desktop.Out()),
                      &result))
        return result;
    *step = "QueryService(STopLevelBrowser)";
    if (!provider.Took(desktop->QueryInterface(IID_IServiceProvider, provider.OutVoid()), &result) ||
        !browser.Took(provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid()), &result))
        return result;
    *step = "QueryActiveShellView";
    if (!view.Took(browser->QueryActiveShellView(view.Out()), &result))
        return result;
    *step = "GetItemObject(SVGIO_BACKGROUND)";
    if (!background.Took(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid()), &result) ||
        !folderView.Took(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid()), &result))
        return result;
    *step = "get_Application";
    if (!application.Took(folderView->get_Application(application.Out()), &result) ||
        !shell.Took(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid()), &result))
        return result;
    *step = "ShellExecute";
    // The user's click gave this program the foreground; the shell may pass it on to the
    // browser, which would otherwise open behind the wizard.
    DWORD shellProcess = 0;
    if (GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)), &shellProcess))
        AllowSetForegroundWindow(shellProcess);
    ScopedBstr open(SysAllocString(L"open"));
    if (!open.Valid())
        return E_OUTOFMEMORY;
    VARIANT none = {}, verb = {}, show = {};
    V_VT(&verb) = VT_BSTR;
    V_BSTR(&verb) = open.Get();
    V_VT(&show) = VT_I4;
    V_I4(&show) = SW_SHOW;
    return shell->ShellExecute(file, none, none, verb, show);
}

// Elevated: through the desktop's shell, or not at all. The page lies where any user can
// write; opened from here, it would run the user's handler (a browser) elevated.
static void OpenAsDesktopUser(const char* path)
{
    WCHAR wide[1024];
    if (!MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide, ARRAYSIZE(wide))) {
        TraceError("Help not opened, its path could not be converted", GetLastError());
        return;
    }
    const char* step = "CoInitializeEx";
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const bool initialized = SUCCEEDED(result);
    // A thread already in the multithreaded apartment can make the calls as well.
    if (initialized || result == RPC_E_CHANGED_MODE) {
        step = "SysAllocString";
        ScopedBstr file(SysAllocString(wide));
        result = file.Valid() ? ShellExecuteFromDesktop(file.Get(), &step) : E_OUTOFMEMORY;
    }
    if (initialized)
        CoUninitialize();
    if (result == S_OK)
        Trace("Help handed to the desktop's shell, to open as the signed-in user");
    else
        Trace("Help not opened: the desktop's shell could not open it as the signed-in user, and this elevated "
              "program does not open it itself (%s: 0x%08lX)",
              step, static_cast<unsigned long>(result));
}

int OpenHelp(HWND owner, const char* path)
{
    Trace("Trying to open %s", path);
    if (RunsElevated())
        OpenAsDesktopUser(path);
    else
        ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_SHOW);
    return 1;
}
