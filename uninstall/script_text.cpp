/*
 * Turns paths into batch arguments. FormatScriptPath leaves plain paths bare and otherwise quotes
 * them, taking the inner text from DoubleScriptPercents. UnfitForScript is a separate test for
 * characters that no quoting can carry.
 */
#include "uninstall/script_text.h"

#include "base/text.h"

static int IsPlainScriptCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\\' || c == ':' ||
           c == '.' || c == '_' || c == '-' || c == '~';
}

int NeedsScriptQuotes(const char* path)
{
    for (; *path; ++path) {
        if (!IsPlainScriptCharacter(*path))
            return 1;
    }
    return 0;
}

int UnfitForScript(const char* path)
{
    for (; *path; ++path) {
        if (*path == '"' || *path == '\r' || *path == '\n')
            return 1;
    }
    return 0;
}

int DoubleScriptPercents(char* out, size_t size, const char* path)
{
    if (size == 0)
        return 0;
    size_t used = 0;
    for (; *path; ++path) {
        size_t need = *path == '%' ? 2 : 1;
        // The >= keeps one byte for the terminator; on a cut, the text so far is still terminated.
        if (used + need >= size) {
            out[used] = '\0';
            return 0;
        }
        out[used++] = *path;
        if (need == 2)
            out[used++] = '%';
    }
    out[used] = '\0';
    return 1;
}

int FormatScriptPath(char* out, size_t size, const char* path, int quote)
{
    if (!quote && !NeedsScriptQuotes(path))
        return CopyText(out, size, path);
    // Anything smaller has no room for two quotes and a terminator.
    if (size < 3) {
        if (size > 0)
            out[0] = '\0';
        return 0;
    }
    // Inside quotes only "%" keeps a meaning: a doubled one stands for itself.
    out[0] = '"';
    // The inner text gets size - 2 bytes, so after its terminator there is still room for the
    // closing quote. With size 6 and path "a%", out fills exactly 6 bytes: a quote, "a%%", a quote
    // and the terminator.
    int fit = DoubleScriptPercents(out + 1, size - 2, path);
    return AppendText(out, size, "\"") && fit;
}
