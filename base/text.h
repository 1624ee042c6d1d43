// Bounded text helpers shared by the whole program. No Windows calls here, so the
// parsing and formatting rules can be built and tested natively too.
#pragma once
#include <stdarg.h>
#include <stddef.h>

// The system's calls take paths of fewer than PATH_CHARACTERS (MAX_PATH) characters as
// it counts them (UTF-16 units); room for such a path in the process's code page: up to
// three bytes each in UTF-8.
enum { PATH_CHARACTERS = 260, PATH_SIZE = 3 * PATH_CHARACTERS };

// printf into out (size bytes, size > 0). The text is always terminated; a text that
// does not fit is cut. Returns 1 when it fit, 0 when it was cut or could not be formatted.
int FormatText(char* out, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int FormatTextV(char* out, size_t size, const char* format, va_list args);

// Copies or appends text into out (size bytes), cutting what does not fit.
// Returns 1 when all of text fit, 0 when it was cut.
int CopyText(char* out, size_t size, const char* text);
int AppendText(char* out, size_t size, const char* text);

// ASCII-only case-insensitive comparison: 1 when equal.
int EqualsIgnoringAsciiCase(const char* a, const char* b);
// c in lower case when it is an ASCII capital; any other byte as it is.
char LowerAscii(char c);

// Splits a module path at its last "\", "/" or ":": path keeps the folder (the
// separator is overwritten by the terminator), fileName gets what followed it.
// A path without a separator becomes the file name and an empty folder.
void SplitModulePath(char* path, char* fileName, size_t fileNameSize);

// Removes trailing line feeds and carriage returns.
void TrimLineEnd(char* text);

// 1 when text (length bytes) is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF.
int IsUtf8(const char* text, size_t length);
// The characters the system would count in text (UTF-16 units) when it is UTF-8; else its
// bytes, never fewer than the characters of any code page.
size_t SystemCharacters(const char* text);
// length without a UTF-8 character cut off at the end of text (a text read up to a limit).
size_t CompleteUtf8Length(const char* text, size_t length);
