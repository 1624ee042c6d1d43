// Frames, etched lines, the page separator and the header band, read back as pixels from
// memory DCs and from a shown page window.
#include <gtest/gtest.h>

#include "canvas.h"
#include "resources/resource.h"
#include "state_fixture.h"
#include "test_page.h"
#include "test_support.h"
#include "ui/fonts.h"
#include "ui/painting.h"

namespace lvfx {
namespace {

const COLORREF kMarker = RGB(1, 2, 3);
const COLORREF kWhite = RGB(255, 255, 255);

class PaintingTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        CreateFonts();
        // These report-once flags are reset so that an earlier test's report cannot suppress the
        // error box this test expects.
        headerImageReported = 0;
        compatibleDcReported = 0;
        shadow = GetSysColor(COLOR_BTNSHADOW);
        highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // The tests tell the two etched colours apart by value, so the colours must differ.
        ASSERT_NE(shadow, highlight);
    }
    void TearDown() override
    {
        if (product)
            FreeLibrary(product);
        StateTest::TearDown();
    }
    // Loads the product's own resources as data, for a page window that takes its
    // pictures from there.
    bool UseProductPictures()
    {
        // The module is loaded as a data and image-resource file, so its code is not run; only its
        // bitmaps are read. TearDown frees it.
        product = LoadLibraryExA(ProductPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!product)
            return false;
        // LR_CREATEDIBSECTION loads the header bitmap as a DIB section, read back pixel by pixel
        // in PicturePixel.
        picture = static_cast<HBITMAP>(LoadImageA(product, BITMAP_TOP, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        return picture != nullptr;
    }
    // The header picture's own pixel, read independently of the code under test.
    COLORREF PicturePixel(int x, int y)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        // The bitmap is selected into a memory DC only long enough to read one pixel. The old
        // object is put back before the DC is deleted.
        HGDIOBJ old = SelectObject(dc, picture);
        COLORREF colour = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return colour;
    }
    COLORREF shadow = 0, highlight = 0;
    HMODULE product = nullptr;
    HBITMAP picture = nullptr;
};

TEST_F(PaintingTest, RectFrameIsFourBandsInsideTheRectangle)
{
    Canvas canvas(20, 20, kMarker);
    const COLORREF red = RGB(200, 0, 0);
    // The rectangle 2,3 to 15,14 is 13 wide and 11 tall, with a frame 2 thick. The top and bottom
    // bands hold 13*2 = 26 pixels each. The sides fill the 7 rows between them: 2*7 = 14 each. The
    // total is 80.
    DrawRectFrame(canvas.Dc(), 2, 3, 15, 14, 2, red);
    EXPECT_EQ(canvas.Count({2, 3, 15, 5}, red), 26);    // top
    EXPECT_EQ(canvas.Count({2, 12, 15, 14}, red), 26);  // bottom
    EXPECT_EQ(canvas.Count({13, 5, 15, 12}, red), 14);  // right
    EXPECT_EQ(canvas.Count({2, 5, 4, 12}, red), 14);    // left
    EXPECT_EQ(canvas.Count({0, 0, 20, 20}, red), 80);   // nothing inside or outside
}

TEST_F(PaintingTest, SunkenFrameHighlightsTheRowBelowAndItsOwnLastColumn)
{
    Canvas canvas(300, 300, kMarker);
    // The frame spans 79,129 to 264,255, which is 185 wide. Shadow runs along row 129 and down
    // column 79, 125 rows below it. Highlight runs along row 255, one past the rectangle, and down
    // column 263, inside it. The interior, 183 by 125, stays the marker.
    DrawSunkenFrame(canvas.Dc(), 79, 129, 264, 255);
    EXPECT_EQ(canvas.Count({79, 129, 264, 130}, shadow), 185);
    EXPECT_EQ(canvas.Count({79, 130, 80, 255}, shadow), 125);
    EXPECT_EQ(canvas.Count({79, 255, 264, 256}, highlight), 185);
    EXPECT_EQ(canvas.Count({263, 130, 264, 255}, highlight), 125);
    EXPECT_EQ(canvas.Count({80, 130, 263, 255}, kMarker), 183 * 125);
    EXPECT_EQ(canvas.Pixel(264, 200), kMarker);
    EXPECT_EQ(canvas.Pixel(100, 256), kMarker);
    EXPECT_EQ(canvas.Pixel(78, 200), kMarker);
}

TEST_F(PaintingTest, EtchedLineAndPageSeparator)
{
    Canvas canvas(620, 300, kMarker);
    DrawEtchedLine(canvas.Dc(), 5, 10, 50);
    EXPECT_EQ(canvas.Count({5, 10, 50, 11}, shadow), 45);
    EXPECT_EQ(canvas.Count({5, 11, 50, 12}, highlight), 45);
    // The 90 painted pixels are 45 of shadow plus 45 of highlight.
    EXPECT_EQ(canvas.Count({0, 0, 620, 30}, kMarker), 620 * 30 - 90);

    TestPage page(584, 336);
    // The separator takes its row and width from the page window, not from the canvas. On a 584 by
    // 336 page it is shadow on row 289 and highlight on row 290, stopping at x 584.
    DrawPageSeparator(canvas.Dc(), page.Window());
    EXPECT_EQ(canvas.Count({0, 289, 584, 290}, shadow), 584);
    EXPECT_EQ(canvas.Count({0, 290, 584, 291}, highlight), 584);
    EXPECT_EQ(canvas.Pixel(584, 289), kMarker);
    EXPECT_EQ(canvas.Pixel(10, 288), kMarker);
    EXPECT_EQ(canvas.Pixel(10, 291), kMarker);
}

TEST_F(PaintingTest, MissingPictureLeavesTheBandWhiteAndIsReportedOnce)
{
    // The test executable carries no header picture.
    TestPage page(700, 336);
    Canvas canvas(700, 80, kMarker);
    // The missing picture raises a modal error box, so the answerer must be in place before
    // drawing.
    BoxAnswerer answerer(IDOK);
    DrawPageHeader(page.Window(), canvas.Dc(), "Installation Complete", "Lumivue Effects Pack has been installed");
    MessageBoxInfo box = answerer.Result();
    EXPECT_EQ(box.text.substr(0, 28), "Error: Could not load image\n");

    // The band is 60 rows tall. Its left margin and the area right of the texts stay white, and
    // the etched line follows on rows 60 and 61.
    EXPECT_EQ(canvas.Count({0, 0, 20, 60}, kWhite), 20 * 60);
    EXPECT_EQ(canvas.Count({450, 0, 700, 60}, kWhite), 250 * 60);
    EXPECT_EQ(canvas.Count({0, 60, 700, 61}, shadow), 700);
    EXPECT_EQ(canvas.Count({0, 61, 700, 62}, highlight), 700);
    EXPECT_EQ(canvas.Pixel(10, 62), kMarker);
    EXPECT_GT(canvas.Count({20, 32, 450, 50}, RGB(230, 230, 230)), 10);  // the subtitle
    // After drawing, the DC's text colour is the button text colour again.
    EXPECT_EQ(GetTextColor(canvas.Dc()), GetSysColor(COLOR_BTNTEXT));

    // A second answerer waits 1500 ms and must see no box: the failure is reported only once.
    BoxAnswerer again(IDOK, 1500);
    DrawPageHeader(page.Window(), canvas.Dc(), "Installation Complete", "again");
    EXPECT_EQ(again.Result().window, nullptr) << again.Result().text;
}

TEST_F(PaintingTest, MissingMemoryDcIsReportedOnce)
{
    ASSERT_TRUE(UseProductPictures());  // only the second failure is of interest here
    TestPage page(600, 336, false, product);
    // A deleted DC handle makes creating the compatible DC fail even though the picture loads.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    BoxAnswerer answerer(IDOK);
    DrawPageHeader(page.Window(), gone, "t", "s");
    EXPECT_EQ(answerer.Result().text.substr(0, 38), "Error: Could not create compatible DC\n");
    BoxAnswerer again(IDOK, 1500);
    DrawPageHeader(page.Window(), gone, "t", "s");
    EXPECT_EQ(again.Result().window, nullptr);
}

TEST_F(PaintingTest, PictureCoversTheBandAndTheTitleIsWhite)
{
    ASSERT_TRUE(UseProductPictures()) << "the product's header picture can't be loaded as data";
    TestPage page(700, 336, false, product);
    Canvas canvas(700, 80, kMarker);
    DrawPageHeader(page.Window(), canvas.Dc(), "Installation Complete", "Lumivue Effects Pack has been installed");
    EXPECT_EQ(headerImageReported, 0);
    // Above the title and right of the texts the picture shows unchanged.
    int same = 0;
    // Every third column of x 0 to 599 gives 200 samples per row. Rows 0 to 13 count all 200:
    // 14*200 = 2800. Rows 14 to 59 count only x 450 to 597: 46*50 = 2300.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 600; x += 3)
            if (y < 14 || x >= 450)
                same += canvas.Pixel(x, y) == PicturePixel(x, y);
    EXPECT_EQ(same, 200 * 14 + 50 * 46);
    // The picture is 600 wide, and the band beyond it is white.
    EXPECT_EQ(canvas.Count({600, 0, 700, 60}, kWhite), 100 * 60);  // wider than the picture
    EXPECT_GT(canvas.Count({20, 14, 300, 32}, kWhite), 30);         // the title over the dark picture
    EXPECT_GT(canvas.Count({20, 32, 450, 50}, RGB(230, 230, 230)), 10);
    EXPECT_EQ(canvas.Count({0, 60, 700, 61}, shadow), 700);
}

TEST_F(PaintingTest, PageWindowPaintsItsHeaderAndSeparator)
{
    ASSERT_TRUE(UseProductPictures());
    TestPage page(600, 336, true, product);
    // A shown window paints through its queue, so the test pumps messages until the page's
    // WM_PAINT has run.
    ASSERT_TRUE(PumpUntil([&] { return page.paints > 0; }, 3000));
    HWND window = page.Window();
    EXPECT_EQ(WindowPixel(window, 10, 289), shadow);
    EXPECT_EQ(WindowPixel(window, 599, 290), highlight);
    EXPECT_EQ(WindowPixel(window, 10, 60), shadow);
    EXPECT_EQ(WindowPixel(window, 10, 61), highlight);
    EXPECT_EQ(WindowPixel(window, 5, 5), PicturePixel(5, 5));
    EXPECT_EQ(WindowPixel(window, 590, 55), PicturePixel(590, 55));
    // Below the header and away from the separator, the class brush shows the button face colour.
    EXPECT_EQ(WindowPixel(window, 10, 200), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace lvfx
