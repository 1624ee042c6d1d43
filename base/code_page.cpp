#include "base/code_page.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "base/text.h"

// Looked up once; 0 until then. Both threads may ask.
static std::atomic<unsigned> legacyCodePage;

unsigned LegacyCodePage()
{
    unsigned codePage = legacyCodePage;
    if (codePage)
        return codePage;
    codePage = GetACP();
    if (codePage == CP_UTF8) {
        char value[16];
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP",
                         RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS)
            codePage = strtoul(value, nullptr, 10);
        // A machine without the value keeps its text in UTF-8 as well.
        if (!IsValidCodePage(codePage))
            codePage = CP_UTF8;
    }
    legacyCodePage = codePage;
    return codePage;
}

// wide (count characters) in codePage into out, terminated. 0 when a character has no
// exact form there, or out is too small; then out holds what could be made of it.
static int FromWide(unsigned codePage, const wchar_t* wide, int count, char* out, size_t size)
{
    if (size == 0)
        return 0;
    const int room = static_cast<int>(size - 1 < 0x7FFFFFFF ? size - 1 : 0x7FFFFFFF);
    // A count of 0 would ask for the length instead of converting.
    if (room == 0) {
        out[0] = '\0';
        return count == 0;
    }
    BOOL defaulted = FALSE;
    const int utf8 = codePage == CP_UTF8;
    // The default character marks what has no form: no nearest look-alike is taken.
    int length = WideCharToMultiByte(codePage, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wide, count,
                                     out, room, nullptr, utf8 ? nullptr : &defaulted);
    int exact = length > 0 || count == 0;
    if (!exact && utf8 && GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
        length = WideCharToMultiByte(codePage, 0, wide, count, out, room, nullptr, nullptr);
    out[length > 0 ? length : 0] = '\0';
    return exact && !defaulted;
}

// text (length bytes) from one code page into another. Returns what FromWide does.
static int Convert(unsigned from, unsigned to, const char* text, size_t length, char* out, size_t size)
{
    if (size == 0)
        return 0;
    if (from == to || length == 0) {
        size_t n = length < size - 1 ? length : size - 1;
        memcpy(out, text, n);
        out[n] = '\0';
        return n == length;
    }
    const int count = length < 0x10000000 ? static_cast<int>(length) : 0;
    // One UTF-16 unit per byte is always enough.
    wchar_t* wide = static_cast<wchar_t*>(malloc(static_cast<size_t>(count) * sizeof *wide + sizeof *wide));
    int wideCount = wide ? MultiByteToWideChar(from, 0, text, count, wide, count) : 0;
    int exact = wideCount > 0 && FromWide(to, wide, wideCount, out, size);
    if (wideCount == 0)
        out[0] = '\0';
    free(wide);
    return exact;
}

int DecodeFileText(const char* text, size_t length, char* out, size_t size)
{
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    return Convert(IsUtf8(text, length) ? CP_UTF8 : LegacyCodePage(), GetACP(), text, length, out, size);
}

int EncodeUtf8(const char* text, char* out, size_t size)
{
    return Convert(GetACP(), CP_UTF8, text, strlen(text), out, size);
}

size_t SystemLength(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    return length > 0 ? static_cast<size_t>(length - 1) : strlen(text);
}

int PathFitsSystem(const char* path)
{
    return SystemLength(path) < MAX_PATH;
}

int NameFromWide(const wchar_t* name, char* out, size_t size)
{
    return FromWide(GetACP(), name, static_cast<int>(wcslen(name)), out, size);
}
