#include "record/version_text.h"

// Reads the number at *text (six digits at most, so one too long shows) and moves past
// it; returns how many digits it read.
static int ReadNumber(const char** text, unsigned long* number)
{
    int digits = 0;
    *number = 0;
    for (; **text >= '0' && **text <= '9' && digits < 6; ++*text, ++digits)
        *number = *number * 10 + static_cast<unsigned long>(**text - '0');
    return digits;
}

// The number at *text, moved past it and the dot after it; 0 at the end.
static unsigned long NextNumber(const char** text)
{
    unsigned long number;
    ReadNumber(text, &number);
    if (**text == '.')
        ++*text;
    return number;
}

int IsVersionText(const char* text)
{
    for (int numbers = 1; numbers <= 4; ++numbers, ++text) {
        unsigned long number;
        const int digits = ReadNumber(&text, &number);
        if (digits == 0 || digits > 5 || number > MAX_VERSION_NUMBER || (*text != '\0' && *text != '.'))
            return 0;
        if (*text == '\0')
            return 1;
    }
    return 0;
}

int CompareVersions(const char* a, const char* b)
{
    for (int i = 0; i < 4; ++i) {
        const unsigned long left = NextNumber(&a), right = NextNumber(&b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

void VersionMajorMinor(const char* text, unsigned long* major, unsigned long* minor)
{
    *major = NextNumber(&text);
    *minor = NextNumber(&text);
}
