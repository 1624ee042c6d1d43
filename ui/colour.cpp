#include "ui/colour.h"

uint32_t LightFaceColour(uint32_t face)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned c = (face >> shift) & 0xFF;
        // The scale is 65535, and the product is truncated before the division. At most
        // 255 * 65535 * 1.75: a 32-bit division does, and the 32-bit program needs no
        // 64-bit one from the compiler's library.
        double v = ((255.0 - c) * 65535.0) / 1.35 + c * 65535.0;
        unsigned component = static_cast<unsigned>(static_cast<int>(v) / 65535);
        if (component > 255)
            component = 255;
        result |= component << shift;
    }
    return result;
}

uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int rows, int j)
{
    if (rows < 1 || j <= 0)
        return top;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // At most 255 * 65535 each, and j * step no more than their difference (j > rows
        // is cut below): 32-bit arithmetic holds it all.
        const int start = static_cast<int>((top >> shift) & 0xFF) * 65535;
        const int end = static_cast<int>((bottom >> shift) & 0xFF) * 65535;
        // The step is truncated toward zero once, so the rounding error grows with j
        // and the last row falls one step short of the bottom colour.
        const int step = (end - start) / rows;
        int component = (start + (j < rows ? j : rows) * step) / 65535;
        if (component > 255)
            component = 255;
        if (component < 0)
            component = 0;
        result |= static_cast<uint32_t>(component) << shift;
    }
    return result;
}
