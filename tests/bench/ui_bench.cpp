// UI benchmark (not a test), beside a bare window program under the same Wine:
//   ui_bench startup   time from process start to the first page painted
//   ui_bench ticks     the UI thread's longest gap between timer ticks while a 50 MB
//                      effect copies, against a bare window's timer beside a bare copy
#include <windows.h>
#include <process.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/installer_state.h"
#include "app/installer_window.h"
#include "app/startup.h"
#include "base/failure.h"
#include "base/text.h"
#include "hosts/host_probe.h"
#include "test_support.h"
#include "ui/fonts.h"

// The running executable's folder, its path cut at the last backslash; setup.exe and
// bare_window.exe are looked for there.
static std::string ExeFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\'));
}

// A failing CreateDirectoryA on a folder that already exists is ignored, so an earlier run's
// folder is reused.
static std::string TempDir(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + name;
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// Writes megabytes blocks of 1 MiB each, so 50 gives a 52428800-byte file.
static void WriteLarge(const std::string& path, size_t megabytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    std::vector<char> block(1 << 20, 'e');
    for (size_t i = 0; i < megabytes; ++i)
        fwrite(block.data(), 1, block.size(), file);
    fclose(file);
}

// State for FindChildOrTop: the process id and class name to look for go in, the first matching
// window comes out in found.
struct Window {
    HWND found;
    DWORD pid;
    const char* className;
};

// Callback for EnumWindows that also searches each window's children with the same lParam;
// returning FALSE stops the enumeration once found is set.
static BOOL CALLBACK FindChildOrTop(HWND window, LPARAM lParam)
{
    Window* search = reinterpret_cast<Window*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Windows of other processes are passed over together with their children.
    if (pid != search->pid)
        return TRUE;
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    EnumChildWindows(window, FindChildOrTop, lParam);
    return search->found ? FALSE : TRUE;
}

// Milliseconds from CreateProcess until the window of that class shows the colour at (x, y).
static double TimeToPainted(const std::string& exe, const std::string& folder, const char* className, int x,
                            int y, COLORREF colour)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    std::string command = "\"" + exe + "\"";
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // The command line goes in as a writable buffer, as CreateProcessA requires; a failed start
    // gives -1.
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
        return -1;
    double elapsed = -1;
    // At most 5000 polls with Sleep(1) between them; elapsed stays -1 if the colour never shows.
    for (int i = 0; i < 5000; ++i) {
        Window search = {nullptr, info.dwProcessId, className};
        EnumWindows(FindChildOrTop, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            // Read from the screen, as the user sees it.
            POINT at = {x, y};
            // The client point is turned into screen coordinates and read from the screen DC, so a
            // window covered by another reads the covering window's pixel.
            ClientToScreen(search.found, &at);
            HDC dc = GetDC(nullptr);
            COLORREF seen = GetPixel(dc, at.x, at.y);
            ReleaseDC(nullptr, dc);
            // Setting LVFX_BENCH_DEBUG prints the seen and wanted colours on every 500th poll.
            if (i % 500 == 0 && getenv("LVFX_BENCH_DEBUG"))
                fprintf(stderr, "seen %06lx want %06lx\n", seen, colour);
            if (seen == colour) {
                QueryPerformanceCounter(&now);
                elapsed = 1000.0 * (now.QuadPart - start.QuadPart) / frequency.QuadPart;
                break;
            }
        }
        Sleep(1);
    }
    // The process is ended whether or not the colour was seen, and waited for up to 5 seconds
    // before its handles are closed.
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 5000);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return elapsed;
}

static double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the element at size / 2, the exact middle of the 7 rounds used here.
    return values[values.size() / 2];
}

static int Startup()
{
    const std::string pack = TempDir("lvfx-bench-pack");
    // A setup.lvf holding only a volume name, beside a copy of setup.exe, makes the pack the
    // installer starts from.
    lvfx::WriteWholeFile(pack + "\\setup.lvf", "volumeName=Volume 3\r\n");
    CopyFileA((ExeFolder() + "\\setup.exe").c_str(), (pack + "\\setup.exe").c_str(), FALSE);
    // The welcome picture's pixel (10, 10), as the page copies it.
    HMODULE product = LoadLibraryExA((pack + "\\setup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HBITMAP picture = LoadBitmapA(product, "BITMAPSETUPSRC");
    HDC memory = CreateCompatibleDC(nullptr);
    // GetPixel needs the bitmap selected into a DC; the previous object is put back before the DC
    // is deleted.
    HGDIOBJ kept = SelectObject(memory, picture);
    COLORREF welcome = GetPixel(memory, 10, 10);
    SelectObject(memory, kept);
    DeleteDC(memory);
    DeleteObject(picture);
    FreeLibrary(product);

    std::vector<double> installer, bare;
    // The installer and the bare window alternate within each of the 7 rounds.
    for (int round = 0; round < 7; ++round) {
        installer.push_back(TimeToPainted(pack + "\\setup.exe", pack, "step1WindowClass", 10, 10, welcome));
        bare.push_back(TimeToPainted(ExeFolder() + "\\bare_window.exe", ExeFolder(), "bareWindowClass", 10, 10,
                                     RGB(10, 20, 90)));
    }
    double a = Median(installer), b = Median(bare);
    printf("start to first page painted (median of 7): installer %.1f ms, bare window %.1f ms, ratio %.2f\n", a, b,
           a / b);
    // Exit code 1 when either median is negative, which happens only when at least 4 of that
    // side's 7 runs timed out or failed to start.
    return a < 0 || b < 0;
}

// ---- ticks ----------------------------------------------------------------------

static std::vector<DWORD> ticks;
// The installing page's own procedure, saved when CountTicks takes its place, so every message
// still reaches it.
static WNDPROC pageProcedure;

static LRESULT CALLBACK CountTicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Notes the time of each tick, then lets the page's own procedure handle the message as usual.
    if (message == WM_TIMER)
        ticks.push_back(GetTickCount());
    return CallWindowProcA(pageProcedure, window, message, wParam, lParam);
}

static const int kRounds = 10;

// Largest difference between neighbouring tick times, skipping any pair that holds a 0 round
// marker: 100, 110, 0, 500, 530 gives 30, as the pairs beside the 0 are skipped.
static DWORD LongestGap()
{
    DWORD gap = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i] && ticks[i - 1])
            gap = std::max(gap, ticks[i] - ticks[i - 1]);
    return gap;
}

static unsigned TickCount()
{
    // The number of recorded ticks, not counting the round markers.
    return static_cast<unsigned>(std::count_if(ticks.begin(), ticks.end(), [](DWORD t) { return t != 0; }));
}

static unsigned __stdcall BareCopy(void* arguments)
{
    // arguments points at an array of two strings, the source and then the destination.
    const std::string* paths = static_cast<const std::string*>(arguments);
    CopyFileA(paths[0].c_str(), paths[1].c_str(), FALSE);
    return 0;
}

static LRESULT CALLBACK BareTimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        ticks.push_back(GetTickCount());
        // Each tick invalidates a band of the client area without erasing, so every tick also
        // brings a WM_PAINT, which DefWindowProcA validates.
        RECT band = {0, 62, 594, 220};
        InvalidateRect(window, &band, FALSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static int Ticks()
{
    const std::string pack = TempDir("lvfx-bench-ticks");
    CreateDirectoryA((pack + "\\transitions_orlen").c_str(), nullptr);
    WriteLarge(pack + "\\transitions_orlen\\Large.fvv", 50);

    // The bare baseline: a window with a 10 ms timer while a thread copies the file.
    WNDCLASSA bareClass = {};
    bareClass.lpfnWndProc = BareTimerProc;
    bareClass.hInstance = GetModuleHandleA(nullptr);
    bareClass.lpszClassName = "bareTicks";
    RegisterClassA(&bareClass);
    HWND bare = CreateWindowA("bareTicks", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 364, nullptr, nullptr,
                              bareClass.hInstance, nullptr);
    // Timer id 0 with no timer procedure, so each tick arrives as WM_TIMER in BareTimerProc.
    SetTimer(bare, 0, 10, nullptr);
    std::string paths[2] = {pack + "\\transitions_orlen\\Large.fvv", pack + "\\bare-copy.lvt"};
    MSG message;
    for (int round = 0; round < kRounds; ++round) {
        HANDLE copier = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, BareCopy, paths, 0, nullptr));
        // The UI thread sleeps until the copier thread ends or any message arrives, then
        // dispatches everything queued, so ticks go on during the copy.
        while (MsgWaitForMultipleObjects(1, &copier, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        CloseHandle(copier);
        ticks.push_back(0);  // a round's end: no gap is measured across it
    }
    DestroyWindow(bare);
    // Both measures are taken before the vector is cleared for the installer's rounds.
    DWORD bareGap = LongestGap();
    unsigned bareTicks = TickCount();
    ticks.clear();

    // The installer: the installing page copying the same file into the shared folder.
    AllocateInstallerState(GetModuleHandleA(nullptr));
    InstallRecord* record = &installerState->record;
    wchar_t self[MAX_PATH + 1];
    MultiByteToWideChar(CP_ACP, 0, (pack + "\\setup.exe").c_str(), -1, self, MAX_PATH + 1);
    SetOwnPath(record, self);
    CopyText(record->volumeName, sizeof record->volumeName, "Bench");
    Failure failure = {};
    CompleteInstallRecord(record, &failure);
    CreateFonts();
    // A single host of the SKU_ORLEN kind is set up before the plan is made from the host table.
    hostInstallations[0] = HostInstallation{"C:\\Lumivue\\", SKU_ORLEN, 5.0f, 3120};
    MakeCopyPlan();
    CreateInstallerWindow();
    HWND frame = installerState->mainWindow;
    // Finds a page by its class among the frame's direct children; null means that page is not
    // showing.
    auto page = [&](const char* className) { return FindWindowExA(frame, nullptr, className, nullptr); };
    // Rounds stop once the error page is showing.
    for (int round = 0; round < kRounds && !page("stepErrorWindowClass"); ++round) {
        SetInstallerStep(7);
        // The page is looked up and its procedure swapped each round, after the step is set.
        pageProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            page("step7WindowClass"), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountTicks)));
        // Messages are dispatched until the step8 page or the error page appears, or until
        // GetMessageA returns 0 or -1.
        while (!page("step8WindowClass") && !page("stepErrorWindowClass") && GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        ticks.push_back(0);
    }
    const bool failed = page("stepErrorWindowClass") != nullptr;
    DWORD installerGap = LongestGap();
    printf("longest gap between timer ticks while a 50 MB file copies, %d rounds: installer %lu ms (%u ticks), "
           "bare window %lu ms (%u ticks)%s\n",
           kRounds, installerGap, TickCount(), bareGap, bareTicks, failed ? " [the copy failed]" : "");
    char shared[MAX_PATH];
    SHGetSpecialFolderPathA(nullptr, shared, CSIDL_COMMON_APPDATA, TRUE);
    // The copied file is removed from the shared transitions folder under common application data,
    // where Large.fvv lands as Large.lvt.
    DeleteFileA((std::string(shared) + "\\Vantorix\\Lumivue\\Transitions\\Large.lvt").c_str());
    // Returns 1 when the error page is showing at the end.
    return failed;
}

// A box waits for an answer that nobody gives here: the bench fails at once, with its text.
static unsigned __stdcall FailOnABox(void*)
{
    lvfx::MessageBoxInfo box;
    // Waits in spans of 60 seconds until any message box of this process appears, then ends the
    // process with code 3.
    while (!lvfx::WaitForMessageBox(GetCurrentProcessId(), 60000, &box))
        ;
    fprintf(stderr, "ui_bench: a box opened, so the bench fails: %s: %s\n", box.caption.c_str(), box.text.c_str());
    fflush(stderr);
    ExitProcess(3);
}

int main(int argc, char** argv)
{
    // The watcher's handle is closed at once; the thread itself runs on for the life of the
    // process.
    CloseHandle(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, FailOnABox, nullptr, 0, nullptr)));
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "startup")
        return Startup();
    if (what == "ticks")
        return Ticks();
    fprintf(stderr, "usage: ui_bench startup|ticks\n");
    return 2;
}
