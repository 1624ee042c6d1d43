// The frame window and its pages, made in-process with the program's resources:
// the page switch, the keyboard chain on real pages, and pixels read back from the
// painted windows.
#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"
#include "frame_fixture.h"
#include "ui/dpi.h"
#include "ui/window_class.h"

namespace lvfx {
namespace {

class FrameTest : public FrameFixture {
protected:
    InstallerWindowInfo* Info() const
    {
        return static_cast<InstallerWindowInfo*>(GetWindowRecord(frame));
    }
    // A button of the page by its caption.
    static HWND Button(HWND page, const char* text) { return FindWindowExA(page, nullptr, "BUTTON", text); }
    static COLORREF Pixel(HWND window, int x, int y)
    {
        UpdateWindow(window);
        HDC dc = GetScreenDc(window);
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }
    // Pixels of a resource picture, as the pages copy them.
    COLORREF PicturePixel(const char* name, int x, int y)
    {
        HBITMAP picture = LoadBitmapA(installerState->instance, name);
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ kept = SelectObject(memory, picture);
        COLORREF colour = GetPixel(memory, x, y);
        SelectObject(memory, kept);
        DeleteDC(memory);
        DeleteObject(picture);
        return colour;
    }
    // Rows of the window's band [top, bottom) holding pixels other than the face colour,
    // and the leftmost and rightmost such pixel.
    struct Ink {
        int rows = 0, left = 100000, right = -1;
    };
    static Ink InkIn(HWND window, int top, int bottom, COLORREF face)
    {
        UpdateWindow(window);
        RECT client;
        GetClientRect(window, &client);
        HDC dc = GetScreenDc(window);
        Ink ink;
        for (int y = top; y < bottom; ++y) {
            bool any = false;
            for (int x = 0; x < client.right; ++x) {
                if (GetPixel(dc, x, y) != face) {
                    any = true;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
            ink.rows += any;
        }
        ReleaseDC(window, dc);
        return ink;
    }
};

TEST_F(FrameTest, FrameIsCentredFixedInSizeAndItsCloseBoxOnlyEndsTheLoop)
{
    EXPECT_EQ(frame, installerWindow);
    EXPECT_EQ(ClassName(frame), "installWindowClass");
    EXPECT_EQ(WindowText(frame), "Vantorix Installer");
    LONG style = GetWindowLongA(frame, GWL_STYLE);
    EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    RECT bounds;
    GetWindowRect(frame, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 600);
    EXPECT_EQ(bounds.bottom - bounds.top, 364);
    EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 600) / 2);
    EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - 364) / 2);

    // Dragging the border can neither grow nor shrink it.
    MoveWindow(frame, bounds.left, bounds.top, 800, 200, TRUE);
    GetWindowRect(frame, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 600);
    EXPECT_EQ(bounds.bottom - bounds.top, 364);
    MINMAXINFO limits = {};
    SendMessageA(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 600);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 364);

    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(DrainQuitMessage());
    EXPECT_EQ(quitting, 0);
}

// Moved to a monitor of 144 DPI (Windows 10 1703 and later tell the frame so): the frame
// grows by half, the page fills it again and every control of the page grows by half
// inside it. (Wine keeps this process's caption at the DPI it started with, so the frame's
// client area comes out a few pixels larger than Windows makes it.)
TEST_F(FrameTest, AnotherMonitorsDpiLaysThePageOutAgain)
{
    ASSERT_EQ(SetInstallerStep(2), 1);
    HWND page = Page("step2WindowClass");
    ASSERT_NE(page, nullptr);
    // The controls, not the texts' stand-ins (laid out again as the page paints).
    auto controls = [page] {
        std::vector<HWND> found;
        for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            if (ClassName(control) != "lvfxReadable")
                found.push_back(control);
        return found;
    };
    std::vector<SIZE> before;
    for (HWND control : controls()) {
        RECT box;
        GetWindowRect(control, &box);
        before.push_back(SIZE{box.right - box.left, box.bottom - box.top});
    }
    ASSERT_EQ(before.size(), 5u);  // four buttons and the terms box
    RECT frameBefore, suggested;
    GetClientRect(frame, &frameBefore);
    GetWindowRect(frame, &suggested);
    suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
    suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
    SendMessageA(frame, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    RECT client, area;
    GetClientRect(frame, &client);
    GetClientRect(page, &area);
    EXPECT_GE(client.right, frameBefore.right * 3 / 2);
    EXPECT_GE(client.bottom, frameBefore.bottom * 3 / 2);
    EXPECT_TRUE(EqualRect(&area, &client));
    size_t i = 0;
    for (HWND control : controls()) {
        if (i == before.size())
            break;
        RECT box;
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= area.right && box.bottom <= area.bottom)
            << ClassName(control) << " " << box.left << "," << box.top << "-" << box.right << "," << box.bottom;
        EXPECT_NEAR(box.right - box.left, before[i].cx * 3 / 2, 3) << ClassName(control);
        EXPECT_NEAR(box.bottom - box.top, before[i].cy * 3 / 2, 1) << ClassName(control);
        ++i;
    }
}

TEST_F(FrameTest, OpensOnTheWelcomePageWithNextFocused)
{
    InstallerWindowInfo* info = Info();
    ASSERT_NE(info, nullptr);
    HWND step1Window = Page("step1WindowClass");
    EXPECT_EQ(info->stepNumber, 1u);
    EXPECT_EQ(info->stepWindow, step1Window);
    EXPECT_EQ(ClassName(step1Window), "step1WindowClass");
    EXPECT_EQ(WindowText(step1Window), "Vantorix ZorarUveror Installer");
    EXPECT_TRUE(IsWindowVisible(step1Window));
    RECT page, client;
    GetClientRect(step1Window, &page);
    GetClientRect(frame, &client);
    EXPECT_TRUE(EqualRect(&page, &client));
    EXPECT_EQ(GetFocus(), Button(step1Window, "&Next"));
    // The welcome picture, and the volume name in white over it.
    EXPECT_EQ(Pixel(step1Window, 10, 10), PicturePixel("BITMAPSETUPSRC", 10, 10));
    UpdateWindow(step1Window);
    HDC dc = GetScreenDc(step1Window);
    int white = 0;
    for (int y = 210; y < 230; ++y)
        for (int x = 40; x < 140; ++x)
            white += GetPixel(dc, x, y) == RGB(255, 255, 255);
    ReleaseDC(step1Window, dc);
    EXPECT_GT(white, 30);
}

TEST_F(FrameTest, SwitchMakesFreshPagesAndAnUnknownNumberLeavesNone)
{
    HWND welcome = Page("step1WindowClass");
    ASSERT_EQ(SetInstallerStep(2), 1);
    EXPECT_FALSE(IsWindow(welcome));
    EXPECT_EQ(Info()->stepNumber, 2u);
    EXPECT_EQ(Info()->stepWindow, Page("step2WindowClass"));
    EXPECT_EQ(GetFocus(), Button(Page("step2WindowClass"), "I &Agree"));

    HWND terms = Page("step2WindowClass");
    SetInstallerStep(1);
    EXPECT_FALSE(IsWindow(terms));
    EXPECT_EQ(Page("step2WindowClass"), nullptr);
    EXPECT_EQ(GetFocus(), Button(Page("step1WindowClass"), "&Next"));

    SetInstallerStep(3);
    EXPECT_EQ(Info()->stepWindow, nullptr);
    EXPECT_EQ(GetWindow(frame, GW_CHILD), nullptr);

    SetInstallerErrorStep("reason");
    EXPECT_EQ(Info()->stepNumber, 0u);
    EXPECT_EQ(Info()->stepWindow, Page("stepErrorWindowClass"));
}

// Refuses the creation of the terms page, as the system does when it runs out of
// window resources.
LRESULT CALLBACK RefuseTermsPage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && ClassName(reinterpret_cast<HWND>(wParam)) == "step2WindowClass")
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FrameTest, FailedRecreationLeavesNoPageBehind)
{
    SetInstallerStep(2);
    HWND terms = Page("step2WindowClass");
    SetInstallerStep(1);
    HHOOK refusal = SetWindowsHookExA(WH_CBT, RefuseTermsPage, nullptr, GetCurrentThreadId());
    {
        BoxAnswerer answerer(IDOK);
        SetInstallerStep(2);
        EXPECT_EQ(answerer.Result().text.substr(0, 48), "Error: Could not create new about window window\n");
    }
    UnhookWindowsHookEx(refusal);
    EXPECT_EQ(Page("step2WindowClass"), nullptr);
    EXPECT_EQ(Info()->stepWindow, nullptr);
    EXPECT_FALSE(IsWindow(terms));
    // The next page opens as usual.
    SetInstallerStep(2);
    EXPECT_NE(Page("step2WindowClass"), nullptr);
}

TEST_F(FrameTest, NavigationButtonsLeadThroughTheWizard)
{
    // Enter on the focused button clicks it, as a mouse would.
    SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    ASSERT_NE(Page("step2WindowClass"), nullptr);
    SendMessageA(Button(Page("step2WindowClass"), "&Back"), BM_CLICK, 0, 0);
    Pump();
    ASSERT_NE(Page("step1WindowClass"), nullptr);
    SetInstallerStep(6);
    EXPECT_EQ(GetFocus(), Button(Page("step6WindowClass"), "&Install Now"));
    SendMessageA(Button(Page("step6WindowClass"), "&Back"), BM_CLICK, 0, 0);
    Pump();
    EXPECT_NE(Page("step2WindowClass"), nullptr);
    EXPECT_EQ(Info()->stepNumber, 2u);
}

TEST_F(FrameTest, TabCyclesThePageChainAndSkipsDisabledButtons)
{
    SetInstallerStep(2);  // chain: Help, Back, I Agree, Close
    HWND step2Window = Page("step2WindowClass");
    HWND help = Button(step2Window, "&Help"), agree = Button(step2Window, "I &Agree");
    HWND close = Button(step2Window, "&Close");
    SendMessageA(agree, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), close);
    SendMessageA(close, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), help);

    SetInstallerStep(4);  // Back and Next stay disabled
    HWND step4Window = Page("step4WindowClass");
    HWND helpOn4 = Button(step4Window, "&Help"), closeOn4 = Button(step4Window, "&Close");
    EXPECT_FALSE(IsWindowEnabled(Button(step4Window, "&Back")));
    EXPECT_FALSE(IsWindowEnabled(Button(step4Window, "&Next")));
    SetFocus(helpOn4);
    SendMessageA(helpOn4, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), closeOn4);
    SendMessageA(closeOn4, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), helpOn4);

    SetInstallerStep(8);
    EXPECT_EQ(GetFocus(), Button(Page("step8WindowClass"), "&Close"));
}

TEST_F(FrameTest, PagesPaintTheHeaderBandAndTheSeparator)
{
    SetInstallerStep(2);
    HWND page = Page("step2WindowClass");
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(Pixel(page, 300, 5), PicturePixel("BITMAPTOPSRC", 300, 5));
    EXPECT_EQ(Pixel(page, 300, 60), shadow);
    EXPECT_EQ(Pixel(page, 300, 61), highlight);
    EXPECT_EQ(Pixel(page, 300, 289), shadow);
    EXPECT_EQ(Pixel(page, 300, 290), highlight);
    EXPECT_EQ(Pixel(page, 0, 289), shadow);
    // The title is drawn in white on the picture.
    UpdateWindow(page);
    HDC dc = GetScreenDc(page);
    int white = 0;
    for (int y = 14; y < 32; ++y)
        for (int x = 20; x < 200; ++x)
            white += GetPixel(dc, x, y) == RGB(255, 255, 255);
    ReleaseDC(page, dc);
    EXPECT_GT(white, 20);
}

TEST_F(FrameTest, CompletionPageFramesItsPicture)
{
    SetInstallerStep(8);
    HWND page = Page("step8WindowClass");
    ASSERT_NE(page, nullptr);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(Pixel(page, 150, 129), shadow);
    EXPECT_EQ(Pixel(page, 79, 200), shadow);
    EXPECT_EQ(Pixel(page, 150, 255), highlight);
    EXPECT_EQ(Pixel(page, 263, 200), highlight);
    EXPECT_EQ(Pixel(page, 90, 140), PicturePixel("BITMAPUSESRC", 10, 10));
    EXPECT_EQ(Pixel(page, 262, 253), PicturePixel("BITMAPUSESRC", 182, 123));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(InkIn(page, 86, 110, face).rows, 8);  // "... has been installed."
    Ink usage = InkIn(page, 156, 250, face);
    EXPECT_GE(usage.right, 290);
    EXPECT_GT(usage.rows, 30);  // three lines of usage text
}

TEST_F(FrameTest, FailurePageCentresItsMessageAndClipsItAt224)
{
    char message[1024] = "one\ntwo\nthree\nfour\nfive\nsix\nseven";
    SetInstallerErrorStep(message);
    CopyText(message, sizeof message, "changed afterwards");
    HWND page = Page("stepErrorWindowClass");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetFocus(), Button(page, "&Close"));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    // The red title line.
    UpdateWindow(page);
    HDC dc = GetScreenDc(page);
    int red = 0;
    for (int y = 140; y < 164; ++y)
        for (int x = 0; x < 594; ++x)
            red += GetPixel(dc, x, y) == RGB(176, 6, 6);
    ReleaseDC(page, dc);
    EXPECT_GT(red, 50);

    Ink band = InkIn(page, 164, 224, face);
    EXPECT_GT(band.rows, 30);
    RECT client;
    GetClientRect(page, &client);
    EXPECT_NEAR(band.left + band.right, client.right, 8);  // centred
    EXPECT_EQ(InkIn(page, 224, 289, face).rows, 0);         // the rest is cut off
}

TEST_F(FrameTest, FailurePageWithAnEmptyMessageLeavesItsBandEmpty)
{
    SetInstallerErrorStep("");
    EXPECT_EQ(InkIn(Page("stepErrorWindowClass"), 166, 289, GetSysColor(COLOR_BTNFACE)).rows, 0);
}

}  // namespace
}  // namespace lvfx
