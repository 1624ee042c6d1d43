// The program's three fonts and its derived colour, made once at start-up and kept
// for the whole run.
#pragma once
#include <windows.h>

struct Fonts {
    HFONT normalFont;  // Arial 14
    HFONT boldFont;    // Arial 14 bold
    HFONT titleFont;   // Arial 18 bold
    COLORREF lightFaceColour;  // the button face lightened (the progress bar's lower background)
};

// Makes them. Returns 1; a font that cannot be made stays null (the current one is used).
int CreateFonts();
// What CreateFonts made (all null before).
const Fonts& GetFonts();
// normalFont's face at dpi, for a control that draws in its own DC (the drawing of the
// pages scales the shared fonts itself). The caller deletes it; null when it cannot be made.
HFONT CreateNormalFont(int dpi);
