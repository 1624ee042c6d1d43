// Colour arithmetic of the painting code. Colours are 0x00BBGGRR values.
// No Windows calls here.
#pragma once
#include <stdint.h>

// The button face lightened toward white (the progress bar's lower background).
uint32_t LightFaceColour(uint32_t face);
