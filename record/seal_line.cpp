/*
 * Parses and writes the lines of a pack's hash list. ReadSealLine turns 64 hex digits into the
 * 32-byte hash, then checks the relative path name by name while copying it with "\" between
 * names. FormatSealLine does the reverse, writing lowercase digits and "/" between names. The two
 * share only the line layout: hash, two-character marker, path.
 */
#include "record/seal_line.h"

#include <string.h>

#include "base/text.h"
#include "record/log_line.h"

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int ReadSealLine(const char* line, unsigned char* hash, char* path, size_t size)
{
    if (size > 0)
        path[0] = '\0';
    for (int i = 0; i < SEAL_HASH_SIZE; ++i) {
        // low is read only when high was a digit, so a line that ends early stops at its NUL and
        // is never read past it: "4" then NUL gives high 4 and low -1, and the line is refused.
        const int high = HexDigit(line[2 * i]), low = high < 0 ? -1 : HexDigit(line[2 * i + 1]);
        if (low < 0)
            return 0;
        hash[i] = static_cast<unsigned char>(high << 4 | low);
    }
    const char* name = line + 2 * SEAL_HASH_SIZE;
    if (name[0] != ' ' || (name[1] != ' ' && name[1] != '*'))
        return 0;
    name += 2;
    const size_t length = strlen(name);
    if (length == 0 || length >= size || name[0] == '\\' || name[0] == '/' || strchr(name, ':') ||
        NamesDosDevice(name))
        return 0;
    // i runs up to length so that the closing NUL also ends the last name. Each name is checked
    // when its separator or the end is met: "a//b" fails at the second "/", where nameLength is 0.
    for (size_t i = 0, start = 0; i <= length; ++i) {
        const char c = name[i];
        if (c != '\0' && c != '\\' && c != '/') {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return 0;
            path[i] = c;
            continue;
        }
        // A name ends: none may be empty, "." or "..".
        const size_t nameLength = i - start;
        if (nameLength == 0 || (name[start] == '.' && (nameLength == 1 || (nameLength == 2 && name[start + 1] == '.'))))
            return 0;
        path[i] = c ? '\\' : '\0';
        start = i + 1;
    }
    return 1;
}

int FormatSealLine(const unsigned char* hash, const char* path, char* out, size_t size)
{
    static const char DIGITS[] = "0123456789abcdef";
    char digits[2 * SEAL_HASH_SIZE + 1];
    for (int i = 0; i < SEAL_HASH_SIZE; ++i) {
        digits[2 * i] = DIGITS[hash[i] >> 4];
        digits[2 * i + 1] = DIGITS[hash[i] & 15];
    }
    digits[2 * SEAL_HASH_SIZE] = '\0';
    if (!FormatText(out, size, "%s  %s", digits, path))
        return 0;
    // Starts past the 64 digits and the two blanks, so only the path is rewritten.
    for (char* c = out + 2 * SEAL_HASH_SIZE + 2; *c; ++c)
        if (*c == '\\')
            *c = '/';
    return 1;
}
