// Vertical gradients: row colours on the 65535 scale, one step short at the bottom.
#include <gtest/gtest.h>

#include "canvas.h"
#include "ui/colour.h"
#include "ui/painting.h"

namespace lvfx {
namespace {

// The functions never produce this colour here, so pixels they leave untouched can be told apart.
const COLORREF kMarker = RGB(1, 2, 3);

COLORREF Grey(int v)
{
    return RGB(v, v, v);
}

TEST(GradientRowColour, WorkedExampleOf23Rows)
{
    // The 95 steps from 255 to 160 spread over 23 rows make about 4.13 per row, truncated. Row 1
    // is 250.87, shown as 250. Row 22 is about 164.1, shown as 164, which falls one step short of
    // 160.
    const int expected[] = {255, 250, 246, 242};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(GradientRowColour(Grey(255), Grey(160), 23, j), Grey(expected[j])) << j;
    EXPECT_EQ(GradientRowColour(Grey(255), Grey(160), 23, 21), Grey(168));
    EXPECT_EQ(GradientRowColour(Grey(255), Grey(160), 23, 22), Grey(164));
}

TEST(GradientRowColour, ComponentsRunEachOnItsOwn)
{
    // Upward and downward steps both truncate: 127.5 becomes 127 either way.
    EXPECT_EQ(GradientRowColour(RGB(255, 0, 7), RGB(0, 255, 7), 2, 1), RGB(127, 127, 7));
    // A single row gives the top colour exactly. Equal ends give that colour on every row, even
    // with 1000 rows.
    EXPECT_EQ(GradientRowColour(RGB(255, 0, 7), RGB(0, 255, 7), 1, 0), RGB(255, 0, 7));
    EXPECT_EQ(GradientRowColour(Grey(37), Grey(37), 1000, 999), Grey(37));
}

TEST(GradientRowColour, ScaleIs65535)
{
    // 20 * 65535 / 100 divides exactly; on a 65536 scale row 50 would be 9.
    EXPECT_EQ(GradientRowColour(Grey(0), Grey(20), 100, 50), Grey(10));
    // The truncated step leaves row 4 of 0 to 25 at 0, where exact arithmetic gives 1.
    EXPECT_EQ(GradientRowColour(Grey(0), Grey(25), 100, 4), Grey(0));
}

TEST(FillVerticalGradient, PaintsOneColourPerRowAndStopsAtTheBottom)
{
    Canvas canvas(6, 30, kMarker);
    // The span runs from x 1 to 5 and from y 2 to 25, half-open: 23 rows, with column 5 and rows 1
    // and 25 left as the marker.
    FillVerticalGradient(canvas.Dc(), 1, 2, 5, 25, Grey(255), Grey(160));
    for (int j = 0; j < 23; ++j) {
        COLORREF row = GradientRowColour(Grey(255), Grey(160), 23, j);
        EXPECT_EQ(canvas.Pixel(1, 2 + j), row) << j;
        EXPECT_EQ(canvas.Pixel(4, 2 + j), row) << j;
        EXPECT_EQ(canvas.Pixel(5, 2 + j), kMarker) << j;
    }
    EXPECT_EQ(canvas.Pixel(1, 3), Grey(250));
    EXPECT_EQ(canvas.Pixel(1, 24), Grey(164));
    EXPECT_EQ(canvas.Pixel(1, 1), kMarker);
    EXPECT_EQ(canvas.Pixel(1, 25), kMarker);
}

TEST(FillVerticalGradient, NoHeightPaintsNothingAndOneRowIsTheTopColour)
{
    Canvas canvas(4, 10, kMarker);
    // A bottom equal to the top (5, 5) or above it (7, 3) paints nothing, so all 40 pixels stay
    // the marker.
    FillVerticalGradient(canvas.Dc(), 0, 5, 4, 5, Grey(200), Grey(0));
    FillVerticalGradient(canvas.Dc(), 0, 7, 4, 3, Grey(200), Grey(0));
    EXPECT_EQ(canvas.Count({0, 0, 4, 10}, kMarker), 40);

    // Rows 5 to 6 make a single row, painted in the top colour 200 across all 4 columns. That
    // leaves 36 marker pixels.
    FillVerticalGradient(canvas.Dc(), 0, 5, 4, 6, Grey(200), Grey(0));
    EXPECT_EQ(canvas.Count({0, 5, 4, 6}, Grey(200)), 4);
    EXPECT_EQ(canvas.Count({0, 0, 4, 10}, kMarker), 36);
}

}  // namespace
}  // namespace lvfx
