// The wizard as a screen reader, a keyboard user and a high-contrast user meet it, on the
// real executable: what oleacc reads of each page, Alt and each button's letter, and the
// pages drawn in the system's colours alone.
#include <oleacc.h>

#include <stdlib.h>

#include <map>
#include <set>
#include <vector>
#include <string>

#include "canvas.h"
#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;

std::string Narrow(BSTR text)
{
    std::string out;
    for (UINT i = 0; text && i < SysStringLen(text); ++i)
        out += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return out;
}

// What oleacc reads of one window: "<role> <name>", and " = <value>" when it has one.
std::string Read(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return "?";
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role = {};
    BSTR name = nullptr, value = nullptr;
    object->get_accRole(self, &role);
    object->get_accName(self, &name);
    std::string read = std::to_string(role.lVal) + " " + Narrow(name);
    if (object->get_accValue(self, &value) == S_OK)
        read += " = " + Narrow(value);
    SysFreeString(name);
    SysFreeString(value);
    object->Release();
    return read;
}

// Every child of the page as Read gives it, one per line; the page's own role first.
std::string ReadPage(HWND page)
{
    std::string read = Read(page).substr(0, 2) + "\n";
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        read += Read(child) + "\n";
    return read;
}

// What the wizard told screen readers (a hook out of its process, served as this thread
// pumps): each event, its window and when it was raised.
struct Told {
    DWORD event;
    HWND window;
    DWORD time;
};
std::vector<Told> told;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD time)
{
    if (object == OBJID_CLIENT)
        told.push_back({event, window, time});
}

const std::string TEXT = std::to_string(ROLE_SYSTEM_STATICTEXT) + " ";
const std::string BUTTON = " ";  // a button's role is the system's own (Wine's reads none)
const std::string PAGE = std::to_string(ROLE_SYSTEM_PROPERTYPAGE) + "\n";

class Accessible : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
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
    ProductRun run(pack.Path(), "setup.exe");
    told.clear();
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_OBJECT_VALUECHANGE, nullptr, Record, 0, 0, WINEVENT_OUTOFCONTEXT);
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
    ASSERT_TRUE(PumpUntil([&] { return FindWindowExA(frame, nullptr, "step8WindowClass", nullptr); }, 60000));
    // The bar's value and the status were told as they changed, four times a second at most.
    std::map<HWND, DWORD> last;
    size_t values = 0;
    for (const Told& event : told) {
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
    EXPECT_TRUE(PumpUntil([] { return told.back().event == EVENT_SYSTEM_ALERT; }, kWait));
    UnhookWinEvent(hook);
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

// Sets every system colour to white, but the window's and the face's (background) and the
// highlight and disabled text; puts the colours back at the end.
class Scheme {
public:
    Scheme()
    {
        for (int i = 0; i < COLOR_COUNT; ++i)
            kept_[i] = GetSysColor(i);
    }
    ~Scheme() { Set(kept_); }
    std::set<COLORREF> Use(COLORREF background, COLORREF ink, COLORREF highlight, COLORREF grey)
    {
        COLORREF colours[COLOR_COUNT];
        for (COLORREF& colour : colours)
            colour = ink;
        colours[COLOR_WINDOW] = colours[COLOR_BTNFACE] = background;
        colours[COLOR_HIGHLIGHT] = highlight;
        colours[COLOR_GRAYTEXT] = grey;
        Set(colours);
        return {background, ink, highlight, grey};
    }

private:
    enum { COLOR_COUNT = COLOR_MENUBAR + 1 };
    static void Set(const COLORREF* colours)
    {
        int indices[COLOR_COUNT];
        for (int i = 0; i < COLOR_COUNT; ++i)
            indices[i] = i;
        SetSysColors(COLOR_COUNT, indices, colours);
    }
    COLORREF kept_[COLOR_COUNT];
};

// 1 when pixel is one of colours, or a blend of two of them: the edge of a smoothed letter.
bool InScheme(COLORREF pixel, const std::set<COLORREF>& colours)
{
    for (COLORREF a : colours) {
        for (COLORREF b : colours) {
            // The share of b, from the channel where a and b differ most; every channel must agree.
            int widest = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                if (abs(int((b >> shift) & 255) - int((a >> shift) & 255)) >
                    abs(int((b >> widest) & 255) - int((a >> widest) & 255)))
                    widest = shift;
            const int span = int((b >> widest) & 255) - int((a >> widest) & 255);
            const double share = span ? (int((pixel >> widest) & 255) - int((a >> widest) & 255)) / double(span) : 0;
            bool on = share >= 0 && share <= 1;
            for (int shift = 0; shift <= 16 && on; shift += 8)
                on = abs(int((pixel >> shift) & 255) -
                         int(((a >> shift) & 255) + share * (int((b >> shift) & 255) - int((a >> shift) & 255)))) <= 2;
            if (on)
                return true;
        }
    }
    return false;
}

// The pixels off the scheme, counted; the first is told in first.
size_t Foreign(const std::vector<COLORREF>& pixels, const std::set<COLORREF>& colours, std::string* first)
{
    size_t count = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (InScheme(pixels[i], colours))
            continue;
        if (!count++)
            *first = "pixel " + std::to_string(i) + " is " + std::to_string(pixels[i]) + " of " +
                     std::to_string(pixels.size());
    }
    return count;
}

// High contrast (switched on here through LVFX_HIGH_CONTRAST, as Wine's setting cannot be):
// every page is drawn in the scheme's colours alone (letters smoothed between two of
// them), no picture and no gradient, and a change of scheme while the wizard is open is
// followed at once.
TEST_F(Accessible, HighContrastDrawsInTheSchemesColoursAloneAndFollowsItsChange)
{
    Scheme scheme;
    std::set<COLORREF> colours = scheme.Use(RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 0));
    SetEnvironmentVariableA("LVFX_HIGH_CONTRAST", "1");
    ProductRun run(pack.Path(), "setup.exe");
    SetEnvironmentVariableA("LVFX_HIGH_CONTRAST", nullptr);
    HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
    for (const char* page : {"step1WindowClass", "step2WindowClass", "step6WindowClass", "step8WindowClass"}) {
        ASSERT_NE(WaitForPage(frame, page, 60000), nullptr) << page;
        size_t foreign = 0;
        std::string first;
        EXPECT_TRUE(WaitUntil([&] { return (foreign = Foreign(Pixels(frame), colours, &first)) == 0; }, kWait))
            << page << ": " << foreign << " pixels in other colours, " << first;
        if (strcmp(page, "step8WindowClass") != 0)
            PressEnter(frame);
    }
    colours = scheme.Use(RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0));
    size_t foreign = 0;
    std::string first;
    EXPECT_TRUE(WaitUntil([&] { return (foreign = Foreign(Pixels(frame), colours, &first)) == 0; }, kWait))
        << foreign << " pixels in other colours after the change, " << first;
}

}  // namespace
}  // namespace lvfx
