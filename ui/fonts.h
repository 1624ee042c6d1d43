// The program's three fonts, made once at start-up and kept for the whole run, and what
// it draws with in the user's colour scheme, read again when the scheme changes.
#pragma once
#include <windows.h>

struct Fonts {
    HFONT normalFont;  // Arial 14
    HFONT boldFont;    // Arial 14 bold
    HFONT titleFont;   // Arial 18 bold
    COLORREF lightFaceColour;  // the button face lightened (the progress bar's lower background)
    // High contrast is on: everything is drawn in system colours alone, without pictures or
    // gradients. The system's setting; or LVFX_HIGH_CONTRAST=1 in the environment, for the
    // demo and the tests where the setting cannot be made (Wine's cannot).
    int highContrast;
};

// Makes them. Returns 1; a font that cannot be made stays null (the current one is used).
int CreateFonts();
// What CreateFonts made (all null before).
const Fonts& GetFonts();
// Reads the colour scheme again (at start-up, and when the system's colours change).
void FollowColourScheme();
// normalFont's face at dpi, for a control that draws in its own DC (the drawing of the
// pages scales the shared fonts itself). The caller deletes it; null when it cannot be made.
HFONT CreateNormalFont(int dpi);
