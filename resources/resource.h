// Names of the program's resources. Pictures and icon are looked up by these names.
#pragma once

#define BITMAP_SETUP "BITMAPSETUPSRC"  // welcome page, 584 x 289
#define BITMAP_TOP "BITMAPTOPSRC"      // page header band, 600 x 60
#define BITMAP_USE "BITMAPUSESRC"      // completion page, 184 x 125
#define MAIN_ICON "MAINICON"
