/*
 * Holds the program's fonts and scheme colours in one static record that GetFonts returns.
 * CreateFonts makes the fonts at their 96-DPI heights and then lets FollowColourScheme fill in the
 * colour and high-contrast fields.
 */
#include "ui/fonts.h"

#include "ui/colour.h"
#include "ui/dpi.h"

static Fonts fonts;

static HFONT MakeArial(int height, int weight)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

HFONT CreateNormalFont(int dpi)
{
    return MakeArial(Scaled(14, dpi), FW_NORMAL);
}

int CreateFonts()
{
    fonts.normalFont = MakeArial(14, FW_NORMAL);
    fonts.boldFont = MakeArial(14, FW_BOLD);
    fonts.titleFont = MakeArial(18, FW_BOLD);
    FollowColourScheme();
    return 1;
}

void FollowColourScheme()
{
    fonts.lightFaceColour = LightFaceColour(GetSysColor(COLOR_BTNFACE));
    HIGHCONTRASTA setting = {};
    setting.cbSize = sizeof setting;
    char forced[2] = "";
    // A two-byte buffer holds one character, so GetEnvironmentVariableA returns 1 only for a
    // one-character value. "1" turns high contrast on, while "10" returns the needed size 3 and
    // does not.
    fonts.highContrast =
        (SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
         (setting.dwFlags & HCF_HIGHCONTRASTON)) ||
        (GetEnvironmentVariableA("LVFX_HIGH_CONTRAST", forced, sizeof forced) == 1 && forced[0] == '1');
}

const Fonts& GetFonts()
{
    return fonts;
}
