// The wizard as a screen reader, a keyboard user and a high-contrast user meet it, on the
// real executable: what oleacc reads of each page, Alt and each button's letter, and the
// pages drawn in the system's colours alone.
#include <oleacc.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "canvas.h"
#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;

// What oleacc reads of one window: "<role> <name>", and " = <value>" when it has one.
std::string Read(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
        return "?";
    VARIANT self = {}, role = {};
    self.vt = VT_I4;  // CHILDID_SELF
    BSTR name = nullptr, value = nullptr;
    object->get_accRole(self, &role);
    object->get_accName(self, &name);
    const bool valued = object->get_accValue(self, &value) == S_OK;
    char text[4096];
    snprintf(text, sizeof text, valued ? "%ld %ls = %ls" : "%ld %ls", role.lVal, name ? name : L"", value);
    SysFreeString(name);
    SysFreeString(value);
    object->Release();
    return text;
}

// Every child of the page as Read gives it, one per line; the page's own role first.
std::string ReadPage(HWND page)
{
    std::string read = Read(page).substr(0, 2) + "\n";
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        read += Read(child) + "\n";
    return read;
}

// What the wizard told screen readers: each event, its window and when it was raised.
struct Told {
    DWORD event;
    HWND window;
    DWORD time;
};

// Events raised out of this process reach this thread's hook when it pumps messages.
std::vector<Told> heard;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD time)
{
    if (object == OBJID_CLIENT)
        heard.push_back({event, window, time});
}

// Hooks them for as long as it lives.
class Listener {
public:
    Listener()
        : hook_(SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_OBJECT_VALUECHANGE, nullptr, Record, 0, 0,
                                WINEVENT_OUTOFCONTEXT))
    {
        heard.clear();
    }
    ~Listener() { UnhookWinEvent(hook_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // What was heard so far, the messages that carry it served first.
    const std::vector<Told>& Heard()
    {
        PumpUntil([] { return true; }, 0);
        return heard;
    }

private:
    HWINEVENTHOOK hook_;
};

const std::string TEXT = std::to_string(ROLE_SYSTEM_STATICTEXT) + " ";
const std::string BUTTON = " ";  // a button's role is the system's own (Wine's reads none)
const std::string PAGE = std::to_string(ROLE_SYSTEM_PROPERTYPAGE) + "\n";

class Accessible : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // calls out of process without a modal loop
        ClearInstalledPacks();
        pack.Write("license.txt", "Terms of use.\r\n");
        pack.Write("styles_orlen\\Sunset.fvh", "style one");
        host.Write("lumivue.exe", "MZ");
        host.Write("version", "5.0.3120\r\n");
        RegisterHostInstallation(Edition::Kestavo, host.Path() + "\\");
    }
    void TearDown() override
    {
        ClearInstalledPacks();
        CoUninitialize();
    }

    TempPack pack;
    TempFolder host{"host"};
};

// Each page reads as a property page whose texts are what it paints, each button by its
// caption; the progress indicator's value moves while the copy runs; the failure page
// reads its reason.
TEST_F(Accessible, EveryPageReadsItsTextsButtonsAndProgress)
{
    // Copied first and slowly: the item line and the bar stand below 100 % meanwhile.
    WriteSparseFile(pack.Join("styles_orlen\\Aurora.fvh"), 400ull << 20);
    pack.Write("transitions_orlen\\Wipe.fvv", "transition one");
    Listener listener;
    ProductRun run(pack.Path(), "setup.exe");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    const struct {
        const char* page;
        std::vector<std::string> reads;
    } pages[] = {
        {"step1WindowClass", {PAGE, TEXT + "Volume 3\n", TEXT + "Click 'Next' to begin installation\n",
                              BUTTON + "Help\n", BUTTON + "Next\n", BUTTON + "Close\n"}},
        {"step2WindowClass", {PAGE, TEXT + "License Agreement\n", TEXT + "Terms of Use for Lumivue Effects Pack\n",
                              BUTTON + "I Agree\n", BUTTON + "Back\n"}},
        {"step6WindowClass", {TEXT + "Ready to Install\n", TEXT + "Lumivue Effects Pack is now ready to install.",
                              BUTTON + "Install Now\n"}},
    };
    for (const auto& step : pages) {
        HWND page = WaitForPage(frame, step.page);
        ASSERT_NE(page, nullptr) << step.page;
        const std::string read = ReadPage(page);
        for (const std::string& expected : step.reads)
            EXPECT_NE(read.find(expected), std::string::npos) << step.page << " lacks " << expected << "\n" << read;
        PressEnter(frame);
    }
    // The copy: its bar reads as a progress indicator valued in percent, and so does the
    // status beside it.
    HWND installing = WaitForPage(frame, "step7WindowClass");
    ASSERT_NE(installing, nullptr);
    const std::string progress = std::to_string(ROLE_SYSTEM_PROGRESSBAR) + " Installing = ";
    std::string read;
    size_t at = std::string::npos;
    ASSERT_TRUE(WaitUntil([&] { return (at = (read = ReadPage(installing)).find(progress)) != std::string::npos; }, kWait))
        << read;
    const int percent = atoi(read.c_str() + at + progress.size());
    EXPECT_EQ(read.substr(at + progress.size(), read.find('\n', at) - at - progress.size()),
              std::to_string(percent) + "%");
    EXPECT_TRUE(percent >= 0 && percent < 100) << "read after the copy: make the file larger\n" << read;
    EXPECT_NE(read.find(TEXT + "Item "), std::string::npos) << read;
    ASSERT_NE(WaitForPage(frame, "step8WindowClass", 60000), nullptr);
    // The bar's value and the status were told as they changed, four times a second at most.
    std::map<HWND, DWORD> last;
    size_t values = 0;
    for (const Told& event : listener.Heard()) {
        if (event.event != EVENT_OBJECT_VALUECHANGE && event.event != EVENT_OBJECT_NAMECHANGE)
            continue;
        values += event.event == EVENT_OBJECT_VALUECHANGE;
        if (last.count(event.window)) {
            EXPECT_GE(event.time - last[event.window], 240u);
        }
        last[event.window] = event.time;
    }
    EXPECT_GE(values, 1u);
    read = ReadPage(WaitForPage(frame, "step8WindowClass"));
    EXPECT_NE(read.find(TEXT + "Lumivue Effects Pack has been installed.\n"), std::string::npos) << read;
    PressEnter(frame);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));

    // Without Lumivue the copy never starts; the failure page reads why.
    ClearHostInstallations();
    const size_t heard = listener.Heard().size();
    ProductRun failing(pack.Path(), "setup.exe");
    frame = WaitForTopWindow(failing.Pid(), "installWindowClass", kWait);
    for (const char* page : {"step1WindowClass", "step2WindowClass"}) {
        ASSERT_NE(WaitForPage(frame, page), nullptr);
        PressEnter(frame);
    }
    HWND failure = WaitForPage(frame, "stepErrorWindowClass");
    ASSERT_NE(failure, nullptr);
    read = ReadPage(failure);
    EXPECT_NE(read.find(TEXT + "Lumivue Effects Pack was not installed.\n"), std::string::npos) << read;
    EXPECT_NE(read.find(TEXT + "No effects could be installed because no copies of\nLumivue 5.0"), std::string::npos)
        << read;
    // ... and says it out loud.
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<Told>& all = listener.Heard();
        return std::any_of(all.begin() + heard, all.end(), [](const Told& t) { return t.event == EVENT_SYSTEM_ALERT; });
    }, kWait));
}

// Every pixel of the window's client area, as the screen shows it (read from the screen:
// another process's window).
std::vector<COLORREF> Pixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    Canvas canvas(client.right, client.bottom, 0);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// Alt shows the access keys' underlines (none at rest); Alt and a button's letter press
// that button, on every page.
TEST_F(Accessible, AltAndAButtonsLetterPressIt)
{
    const std::string log = pack.Join("run.log");
    ProductRun run(pack.Path(), "setup.exe", "/log=\"" + log + "\"");
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    HWND next = FindWindowExA(WaitForPage(frame, "step1WindowClass"), nullptr, "Button", "&Next");
    ASSERT_NE(next, nullptr);
    const std::vector<COLORREF> atRest = Pixels(next);
    ASSERT_TRUE(ActivateWindow(frame));
    PressKey(VK_MENU);
    EXPECT_TRUE(WaitUntil([&] { return Pixels(next) != atRest; }, kWait)) << "no underline";
    const struct {
        WORD key;
        const char* then;
    } presses[] = {
        {'H', "step1WindowClass"}, {'N', "step2WindowClass"}, {'B', "step1WindowClass"}, {'N', "step2WindowClass"},
        {'A', "step6WindowClass"}, {'B', "step2WindowClass"}, {'A', "step6WindowClass"}, {'I', "step8WindowClass"},
    };
    for (const auto& press : presses) {
        ASSERT_TRUE(ActivateWindow(frame));
        PressKey(press.key, true);
        ASSERT_NE(WaitForPage(frame, press.then), nullptr) << "Alt+" << static_cast<char>(press.key);
    }
    EXPECT_NE(ReadWholeFile(log).find("Trying to open"), std::string::npos);  // Alt+H: the help
    ASSERT_TRUE(ActivateWindow(frame));
    PressKey('C', true);
    DWORD code = 1;
    ASSERT_TRUE(run.WaitForExit(kWait, &code));
    EXPECT_EQ(code, 0u);
}

// Every system colour the ink, but the window's and the face's (the background), the
// highlight and the disabled text; the colours as they were come back at the end.
class Scheme {
public:
    Scheme()
    {
        for (int i = 0; i < COUNT; ++i)
            kept_[i] = GetSysColor(indices_[i] = i);
    }
    ~Scheme() { SetSysColors(COUNT, indices_, kept_); }
    std::set<COLORREF> Use(COLORREF background, COLORREF ink, COLORREF highlight, COLORREF grey)
    {
        COLORREF colours[COUNT];
        for (COLORREF& colour : colours)
            colour = ink;
        colours[COLOR_WINDOW] = colours[COLOR_BTNFACE] = background;
        colours[COLOR_HIGHLIGHT] = highlight;
        colours[COLOR_GRAYTEXT] = grey;
        SetSysColors(COUNT, indices_, colours);
        return {background, ink, highlight, grey};
    }

private:
    enum { COUNT = COLOR_MENUBAR + 1 };
    int indices_[COUNT];
    COLORREF kept_[COUNT];
};

// Waits until every pixel of the frame is one of colours, or a grey (the edge of a
// smoothed letter, white on black or black on white); else tells the first that is not.
::testing::AssertionResult DrawnIn(HWND frame, const std::set<COLORREF>& colours)
{
    size_t off = 0;
    COLORREF first = 0;
    WaitUntil([&] {
        off = 0;
        for (COLORREF pixel : Pixels(frame)) {
            if (colours.count(pixel) || (GetRValue(pixel) == GetGValue(pixel) && GetGValue(pixel) == GetBValue(pixel)))
                continue;
            if (!off++)
                first = pixel;
        }
        return off == 0;
    }, kWait);
    if (!off)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " pixels in other colours, the first " << std::hex << first;
}

// High contrast (switched on here through LVFX_HIGH_CONTRAST, as Wine's setting cannot be):
// every page is drawn in the scheme's colours alone, no picture and no gradient, and a
// change of scheme while the wizard is open is followed at once.
TEST_F(Accessible, HighContrastDrawsInTheSchemesColoursAloneAndFollowsItsChange)
{
    Scheme scheme;
    std::set<COLORREF> colours = scheme.Use(RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 0));
    SetEnvironmentVariableA("LVFX_HIGH_CONTRAST", "1");
    ProductRun run(pack.Path(), "setup.exe");
    SetEnvironmentVariableA("LVFX_HIGH_CONTRAST", nullptr);
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    for (const char* page : {"step1WindowClass", "step2WindowClass", "step6WindowClass"}) {
        ASSERT_NE(WaitForPage(frame, page), nullptr) << page;
        EXPECT_TRUE(DrawnIn(frame, colours)) << page;
        PressEnter(frame);
    }
    ASSERT_NE(WaitForPage(frame, "step8WindowClass", 60000), nullptr);
    EXPECT_TRUE(DrawnIn(frame, colours));
    EXPECT_TRUE(DrawnIn(frame, scheme.Use(RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0))))
        << "after the change";
}

}  // namespace
}  // namespace lvfx
