// Owner-drawn button faces: gradient, bevel, focus outline and text for each item state,
// drawn into memory DCs and through WM_DRAWITEM on a shown page.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "canvas.h"
#include "state_fixture.h"
#include "test_page.h"
#include "ui/buttons.h"
#include "ui/colour.h"
#include "ui/fonts.h"
#include "ui/painting.h"

namespace lvfx {
namespace {

// A colour the drawing does not use; it fills each canvas first so that untouched pixels stand
// out.
const COLORREF kMarker = RGB(1, 2, 3);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

class ButtonFaceTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // Fonts must exist before TextSizedButton measures text with the normal font.
        CreateFonts();
        page = std::make_unique<TestPage>(600, 336);
        // The expectations follow the system's current colours rather than fixed values.
        highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        shadow = GetSysColor(COLOR_BTNSHADOW);
    }
    void TearDown() override
    {
        page.reset();
        StateTest::TearDown();
    }
    // The gradient row behind a face of the given height.
    COLORREF Row(int rows, int y, bool pressed)
    {
        // A pressed face swaps the two end colours passed to the gradient.
        return pressed ? GradientRowColour(shadow, highlight, rows, y) : GradientRowColour(highlight, shadow, rows, y);
    }
    // A face whose text centring leaves an odd pixel both ways: then the text rectangle
    // moved by one pixel moves the centred text by exactly one pixel.
    HWND TextSizedButton(const char* text, SIZE* size)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetFonts().normalFont);
        SIZE extent;
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        // For text 40 pixels wide and 16 high this gives a 61 by 25 face.
        size->cx = extent.cx + 21;
        size->cy = extent.cy + 9;
        return CreateButton(page->Window(), text, 10, 10, size->cx, size->cy);
    }
    std::unique_ptr<TestPage> page;
    COLORREF highlight = 0, shadow = 0;
};

TEST_F(ButtonFaceTest, GradientBorderAndInnerLinesPressedOrNot)
{
    HWND button = CreateButton(page->Window(), "OK", 10, 10, 80, 23);
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "not pressed");
        Canvas canvas(80, 23, kMarker);
        DrawButtonFace(canvas.Dc(), button, pressed ? ODS_SELECTED : 0);
        // Rows 0, 1 and 22 belong to the border and the inner line, so only rows 2 to 21 carry the
        // gradient.
        for (int y = 2; y < 22; ++y)
            EXPECT_EQ(canvas.Pixel(5, y), Row(23, y, pressed)) << y;
        // The outer frame is in shadow on all four sides, with a highlight line along the inner
        // top and left. That is 80 pixels per full row, 21 per column between rows 1 and 21, and
        // 78 along the inner top.
        EXPECT_EQ(canvas.Count({0, 0, 80, 1}, shadow), 80);
        EXPECT_EQ(canvas.Count({0, 22, 80, 23}, shadow), 80);
        EXPECT_EQ(canvas.Count({0, 1, 1, 22}, shadow), 21);
        EXPECT_EQ(canvas.Count({79, 1, 80, 22}, shadow), 21);
        EXPECT_EQ(canvas.Count({1, 1, 2, 22}, highlight), 21);
        EXPECT_EQ(canvas.Count({1, 1, 79, 2}, highlight), 78);
        // Row 3 is where the focus outline would lie.
        EXPECT_EQ(canvas.Count({2, 3, 78, 4}, shadow), 0);  // no focus outline
    }
    // The exact shades are checked only under the system colours they were worked out for.
    if (highlight == kWhite && shadow == RGB(160, 160, 160)) {
        Canvas canvas(80, 23, kMarker);
        DrawButtonFace(canvas.Dc(), button, 0);
        EXPECT_EQ(canvas.Pixel(5, 2), RGB(246, 246, 246));
        EXPECT_EQ(canvas.Pixel(5, 21), RGB(168, 168, 168));
    }
}

TEST_F(ButtonFaceTest, FocusOutlineLiesThreePixelsInside)
{
    HWND button = CreateButton(page->Window(), "OK", 10, 10, 80, 23);
    // The system's dotted focus rectangle, x 3 to 77 and y 3 to 20: every other pixel of
    // its edge differs from the face without focus, and nothing else does.
    for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED)}) {
        Canvas plain(80, 23, kMarker), focused(80, 23, kMarker);
        DrawButtonFace(plain.Dc(), button, state);
        DrawButtonFace(focused.Dc(), button, state | ODS_FOCUS);
        // The edge is the outline of x 3 to 77 and y 3 to 20. The expected 91 is half of 75 + 75
        // for the horizontal edges plus 16 + 16 for the vertical edges without their corners,
        // allowing 2 either way for where the dots fall.
        int edge = 0, inside = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool onEdge = x >= 3 && x <= 77 && y >= 3 && y <= 20 && (x == 3 || x == 77 || y == 3 || y == 20);
                (onEdge ? edge : inside) += plain.Pixel(x, y) != focused.Pixel(x, y);
            }
        EXPECT_NEAR(edge, (75 + 75 + 16 + 16) / 2, 2) << state;
        EXPECT_EQ(inside, 0) << state;
    }
}

TEST_F(ButtonFaceTest, PressedTextMovesOnePixelRightAndDown)
{
    SIZE size;
    HWND button = TextSizedButton("Install Now", &size);
    Canvas plain(size.cx, size.cy, kMarker), pressed(size.cx, size.cy, kMarker);
    DrawButtonFace(plain.Dc(), button, 0);
    DrawButtonFace(pressed.Dc(), button, ODS_SELECTED);
    // Each pixel's blackness in the plain face must match the pixel one right and one down in the
    // pressed face, so ink can neither be lost nor added by the shift.
    int ink = 0;
    for (int y = 2; y < size.cy - 2; ++y)
        for (int x = 2; x < size.cx - 2; ++x) {
            bool black = plain.Pixel(x, y) == kBlack;
            ink += black;
            EXPECT_EQ(pressed.Pixel(x + 1, y + 1) == kBlack, black) << x << "," << y;
        }
    // Some text must have been drawn, so an empty face cannot pass.
    EXPECT_GT(ink, 20);
}

TEST_F(ButtonFaceTest, DisabledTextIsGreyOverAWhiteCopyEvenWhenPressed)
{
    SIZE size;
    HWND button = TextSizedButton("Next", &size);
    // The enabled face serves as a map of where the text's pixels are.
    Canvas plain(size.cx, size.cy, kMarker);
    DrawButtonFace(plain.Dc(), button, 0);
    for (UINT state : {ODS_DISABLED, ODS_DISABLED | ODS_SELECTED}) {
        SCOPED_TRACE(state);
        Canvas canvas(size.cx, size.cy, kMarker);
        DrawButtonFace(canvas.Dc(), button, state);
        int grey = 0, whiteCopy = 0;
        for (int y = 2; y < size.cy - 2; ++y)
            for (int x = 2; x < size.cx - 2; ++x) {
                if (plain.Pixel(x, y) != kBlack)
                    continue;
                // Every pixel the enabled text covers must be grey here.
                grey += canvas.Pixel(x, y) == GetSysColor(COLOR_GRAYTEXT);
                // Where the grey text leaves it uncovered, the white copy shows.
                if (plain.Pixel(x + 1, y + 1) == Row(size.cy, y + 1, false)) {
                    EXPECT_EQ(canvas.Pixel(x + 1, y + 1), kWhite) << x << "," << y;
                    ++whiteCopy;
                }
            }
        EXPECT_EQ(grey, plain.Count({2, 2, size.cx - 2, size.cy - 2}, kBlack));
        EXPECT_GT(whiteCopy, 5);
        // No black at all: the disabled text is never drawn in black.
        EXPECT_EQ(canvas.Count({0, 0, size.cx, size.cy}, kBlack), 0);
    }
}

TEST_F(ButtonFaceTest, PageDrawsItsButtonsThroughDrawItem)
{
    HWND button = CreateButton(page->Window(), "OK", 10, 10, 80, 23);
    // Checks the drawn window through the gradient column at x 2 and the border's corner pixels.
    auto faceShows = [&](bool pressed) {
        for (int y = 2; y < 22; ++y)
            if (WindowPixel(button, 2, y) != Row(23, y, pressed))
                return false;
        return WindowPixel(button, 0, 0) == shadow && WindowPixel(button, 1, 1) == highlight;
    };
    // Forces the first paint so the face can be checked.
    UpdateWindow(button);
    EXPECT_TRUE(PumpUntil([&] { return faceShows(false); }, 3000));

    // The focus rectangle's dots: one of two neighbours on its edge changes.
    const COLORREF unfocused[] = {WindowPixel(button, 10, 3), WindowPixel(button, 11, 3)};
    // Focus should bring the dotted outline, seen as a change in either of the two pixels.
    SetFocus(button);
    EXPECT_TRUE(PumpUntil([&] {
        return WindowPixel(button, 10, 3) != unfocused[0] || WindowPixel(button, 11, 3) != unfocused[1];
    }, 3000));
    // BM_SETSTATE with TRUE marks the button as pushed, and the face should then show the pressed
    // gradient.
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(PumpUntil([&] { return faceShows(true); }, 3000));
}

}  // namespace
}  // namespace lvfx
