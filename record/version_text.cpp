#include "record/version_text.h"

// Reads the number at *text and moves past it and the dot after it; 0 at the end.
static unsigned long NextNumber(const char** text)
{
    unsigned long number = 0;
    const char* p = *text;
    for (int digits = 0; *p >= '0' && *p <= '9' && digits < 6; ++p, ++digits)
        number = number * 10 + static_cast<unsigned long>(*p - '0');
    if (*p == '.')
        ++p;
    *text = p;
    return number;
}

int IsVersionText(const char* text)
{
    int numbers = 0;
    for (const char* p = text;; ++p) {
        const char* start = p;
        unsigned long number = 0;
        for (; *p >= '0' && *p <= '9' && p - start < 6; ++p)
            number = number * 10 + static_cast<unsigned long>(*p - '0');
        const long digits = p - start;
        if (digits == 0 || digits > 5 || number > MAX_VERSION_NUMBER || ++numbers > 4)
            return 0;
        if (*p == '\0')
            return 1;
        if (*p != '.')
            return 0;
    }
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
