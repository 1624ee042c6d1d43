// The wizard of the real executable at 150 % and 200 %: started with the prefix's DPI at
// 144 and 192, its frame's client area grows by that much over 96's, every control stays
// inside its page, and every button's caption, in the font at that DPI, fits the button.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const DWORD kWait = 20000;

class ScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHostInstallations();
        pack.Write("license.txt", "Terms of use.\r\n");
        pack.Write("styles_orlen\\Sunset.fvh", "style");
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    }
    void TearDown() override { ClearHostInstallations(); }

    // The page of that class once it has made its controls and shown itself.
    static HWND ShownPage(HWND frame, const char* className)
    {
        HWND page = WaitForPage(frame, className);
        WaitUntil([&] { return page && IsWindowVisible(page); }, kWait);
        return page;
    }

    TempPack pack;
    TempFolder host{"host"};
    // Wine reads the DPI when a program starts; whatever happens, the next test starts at
    // the DPI this one found.
    RegistryValueGuard dpiGuard{HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels"};
};

// Each control of the page inside it; each button's caption in Arial at 14 pixels
// scaled to dpi, the buttons' font, inside the button.
void ExpectControlsFit(HWND page, int dpi)
{
    ASSERT_NE(page, nullptr);
    RECT area;
    GetClientRect(page, &area);
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(MulDiv(14, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ kept = SelectObject(dc, font);
    int controls = 0;
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT), ++controls) {
        const std::string name = ClassName(control) + " \"" + WindowText(control).substr(0, 20) + "\"";
        RECT box;
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= area.right && box.bottom <= area.bottom)
            << name << " at " << box.left << "," << box.top << "-" << box.right << "," << box.bottom << " in "
            << area.right << "x" << area.bottom << " at " << dpi << " DPI";
        if (_stricmp(ClassName(control).c_str(), "Button") != 0)
            continue;
        const std::string caption = WindowText(control);
        SIZE text = {};
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        RECT face;
        GetClientRect(control, &face);
        EXPECT_LE(text.cx, face.right) << name << " at " << dpi << " DPI";
        EXPECT_LE(text.cy, face.bottom) << name << " at " << dpi << " DPI";
    }
    EXPECT_GT(controls, 1);
    SelectObject(dc, kept);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

TEST_F(ScaleTest, FrameGrowsWithTheDpiAndEveryControlFitsItsPage)
{
    SIZE at96 = {};
    for (int dpi : {96, 144, 192}) {
        SetRegistryDword(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", dpi);
        ProductRun run(pack.Path(), "setup.exe");
        HWND frame = WaitForTopWindow(run.Pid(), "installWindowClass", kWait);
        ASSERT_NE(frame, nullptr) << dpi << " DPI";
        RECT client;
        GetClientRect(frame, &client);
        if (dpi == 96)
            at96 = SIZE{client.right, client.bottom};
        EXPECT_NEAR(client.right, MulDiv(at96.cx, dpi, 96), 1) << dpi << " DPI";
        EXPECT_NEAR(client.bottom, MulDiv(at96.cy, dpi, 96), 1) << dpi << " DPI";

        ExpectControlsFit(ShownPage(frame, "step1WindowClass"), dpi);
        PressEnter(frame);  // Next
        ExpectControlsFit(ShownPage(frame, "step2WindowClass"), dpi);
        PressEnter(frame);  // I Agree: the space check leads on to the ready page
        ExpectControlsFit(ShownPage(frame, "step6WindowClass"), dpi);

        PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD code = 1;
        EXPECT_TRUE(run.WaitForExit(kWait, &code)) << dpi << " DPI";
    }
}

}  // namespace
}  // namespace lvfx
