#include "hosts/version_line.h"

#include <string.h>

// A decimal number at the start of [text, end): optional blanks and sign, digits
// with at most one point; reading stops at the first character that cannot continue it.
// At most 15 digits, so the digits and the power of ten are exact in a double.
static float DecimalValue(const char* text, const char* end)
{
    while (text < end && (*text == ' ' || *text == '\t'))
        ++text;
    double sign = 1.0;
    if (text < end && (*text == '+' || *text == '-'))
        sign = *text++ == '-' ? -1.0 : 1.0;
    double digits = 0.0, scale = 1.0;
    bool point = false;
    for (; text < end; ++text) {
        if (*text >= '0' && *text <= '9') {
            digits = digits * 10.0 + (*text - '0');
            if (point)
                scale *= 10.0;
        } else if (*text == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return static_cast<float>(sign * digits / scale);
}

int ParseVersionLine(const char* line, float* version, int* build)
{
    *version = 0.0f;
    *build = 0;
    const char* first = strchr(line, '.');
    const char* second = first ? strchr(first + 1, '.') : nullptr;
    if (!second || second - line > VERSION_TEXT_MAX)
        return 0;
    const char* digits = second + 1;
    int value = 0, count = 0;
    while (count < BUILD_DIGITS_MAX && digits[count] >= '0' && digits[count] <= '9')
        value = value * 10 + (digits[count++] - '0');
    if (count == 0)
        return 0;
    *version = DecimalValue(line, second);
    *build = value;
    return 1;
}
