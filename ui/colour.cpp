#include "ui/colour.h"

uint32_t LightFaceColour(uint32_t face)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned c = (face >> shift) & 0xFF;
        // The scale is 65535, and the product is truncated before the division.
        double v = ((255.0 - c) * 65535.0) / 1.35 + c * 65535.0;
        unsigned component = static_cast<unsigned>(static_cast<long long>(v) / 65535);
        if (component > 255)
            component = 255;
        result |= component << shift;
    }
    return result;
}
