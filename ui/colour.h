// Colour arithmetic of the painting code. Colours are 0x00BBGGRR values.
// No Windows calls here.
#pragma once
#include <stdint.h>

// The button face lightened toward white (the progress bar's lower background).
uint32_t LightFaceColour(uint32_t face);

// Row j (0 <= j < rows) of a vertical gradient: the top colour at j = 0, then steps on a
// 65535 scale, so the last row is one step short of the bottom colour.
uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int rows, int j);

