/*
 * Bounded text helpers: when size is above zero, formatting, copying and appending leave a
 * terminated text inside out and report whether all of it fit. The rest works byte by byte on
 * ASCII case, on a path's last separator and on line ends. The UTF-8 checks feed SystemCharacters,
 * which counts the UTF-16 units the system would see, and CompleteUtf8Length, which drops a
 * character cut at a limit. No function keeps state between calls.
 */
#include "base/text.h"

#include <stdio.h>
#include <string.h>

int FormatTextV(char* out, size_t size, const char* format, va_list args)
{
    if (size == 0)
        return 0;
#if defined(_WIN32)
    // The C runtime's own formatter: the C99 one of MinGW costs 28 KB of code.
    // _vsnprintf leaves a text that fills its count unterminated, so keep the last byte.
    int n = _vsnprintf(out, size - 1, format, args);
    // With size 10, at most 9 bytes are written, and a text of exactly 9 fills them unterminated;
    // this byte ends it.
    out[size - 1] = '\0';
    return n >= 0;  // -1: the text was cut
#else
    int n = vsnprintf(out, size, format, args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // vsnprintf returns the full length, so n equal to size means the terminator did not fit: size
    // 8 and an 8-byte text keep 7 bytes and return 0.
    return (size_t)n < size;
#endif
}

int FormatText(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int fit = FormatTextV(out, size, format, args);
    va_end(args);
    return fit;
}

int CopyText(char* out, size_t size, const char* text)
{
    if (size == 0)
        return 0;
    out[0] = '\0';
    return AppendText(out, size, text);
}

int AppendText(char* out, size_t size, const char* text)
{
    if (size == 0)
        return 0;
    // Bounded by size - 1, so an out with no terminator counts as full: room is 0 and its last
    // byte becomes the terminator.
    size_t used = strnlen(out, size - 1);
    size_t room = size - 1 - used;
    size_t length = strlen(text);
    // size 8, out "abc", text "defgh": used 3, room 4, "defg" is copied and 0 returned.
    size_t n = length < room ? length : room;
    memcpy(out + used, text, n);
    out[used + n] = '\0';
    return n == length;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

int EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char ca = LowerAscii(*a), cb = LowerAscii(*b);
        if (ca != cb)
            return 0;
        if (ca == '\0')
            return 1;
    }
}

void SplitModulePath(char* path, char* fileName, size_t fileNameSize)
{
    size_t i = strlen(path);
    // "C:\dir\a.exe" stops at i = 7, so fileName is "a.exe" and path[6] ends "C:\dir".
    while (i > 0) {
        char c = path[i - 1];
        if (c == '\\' || c == '/' || c == ':')
            break;
        --i;
    }
    if (i == 0) {
        CopyText(fileName, fileNameSize, path);
        path[0] = '\0';
        return;
    }
    CopyText(fileName, fileNameSize, path + i);
    path[i - 1] = '\0';
}

void TrimLineEnd(char* text)
{
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        text[--n] = '\0';
}

int IsUtf8(const char* text, size_t length)
{
    const unsigned char* c = (const unsigned char*)text;
    const unsigned char* end = c + length;
    while (c < end) {
        unsigned lead = *c++;
        if (lead < 0x80)
            continue;
        // The second byte's range decides overlong forms, surrogates and the upper limit.
        unsigned char low = 0x80, high = 0xBF;
        int more;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else
            return 0;
        // E0 80 80 fails here because 0x80 is below 0xA0; a lead too near the end for its
        // continuation bytes fails too.
        if (end - c < more || *c < low || *c > high)
            return 0;
        // Checks the bytes after the second, if any.
        for (++c; --more > 0; ++c) {
            if (*c < 0x80 || *c > 0xBF)
                return 0;
        }
    }
    return 1;
}

size_t SystemCharacters(const char* text)
{
    const size_t length = strlen(text);
    if (!IsUtf8(text, length))
        return length;
    size_t units = 0;
    // Only lead bytes count: C3 A9 F0 9F 98 80 gives 1 + 2 = 3 units.
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
        if ((*c & 0xC0) != 0x80)
            units += *c >= 0xF0 ? 2 : 1;  // beyond U+FFFF: a pair of UTF-16 units
    }
    return units;
}

size_t CompleteUtf8Length(const char* text, size_t length)
{
    // Back to the last character's first byte, over at most three continuation bytes.
    size_t start = length;
    while (start > 0 && length - start < 3 && ((unsigned char)text[start - 1] & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return length;
    unsigned lead = (unsigned char)text[start - 1];
    size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // "abc" E2 82 (length 5) stops with start 4; the lead E2 needs 3 bytes but 2 remain, so 3 is
    // returned.
    return length - (start - 1) < need ? start - 1 : length;
}
