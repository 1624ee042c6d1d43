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
    out[size - 1] = '\0';
    return n >= 0;  // -1: the text was cut
#else
    int n = vsnprintf(out, size, format, args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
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
    size_t used = strnlen(out, size - 1);
    size_t room = size - 1 - used;
    size_t length = strlen(text);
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
