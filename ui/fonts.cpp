#include "ui/fonts.h"

#include <windows.h>

#include "app/installer_state.h"
#include "ui/colour.h"

static HFONT MakeArial(int height, int weight)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

int CreateFonts()
{
    installerState->normalFont = MakeArial(14, FW_NORMAL);
    installerState->boldFont = MakeArial(14, FW_BOLD);
    installerState->titleFont = MakeArial(18, FW_BOLD);
    installerState->lightFaceColour = LightFaceColour(GetSysColor(COLOR_BTNFACE));
    return 1;
}
