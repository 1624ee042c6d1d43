// Text between this program and what it reads and names. The program holds its text in
// the process's code page: UTF-8 where Windows honours the manifest's wish for it (from
// Windows 10 1903), else the machine's ANSI code page. Files written by earlier copies
// of the program, and by editors, are in either.
#pragma once
#include <stddef.h>

// The machine's own ANSI code page, as the registry keeps it: under the UTF-8 code
// page GetACP() answers 65001 instead.
unsigned LegacyCodePage();

// Text read from a file (length bytes) in the process's code page, into out (size
// bytes, always terminated): taken as UTF-8 when it is well-formed UTF-8 (a leading
// byte-order mark is dropped), else as the legacy ANSI code page. A character the
// process's code page has no form for becomes "?". Returns 1 when all of it was taken
// exactly, 0 otherwise.
int DecodeFileText(const char* text, size_t length, char* out, size_t size);

// text, in the process's code page, as UTF-8 into out: what new files are written in.
// Returns 1, 0 when it did not fit.
int EncodeUtf8(const char* text, char* out, size_t size);

// How many characters the system counts in text (UTF-16 units, as its limits count
// them): not the bytes of the process's code page.
size_t SystemLength(const char* text);
// 1 when path is short enough for the system's calls: fewer than MAX_PATH characters as
// the system counts them.
int PathFitsSystem(const char* path);

// A name as the system gives it (UTF-16) in the process's code page. Returns 1; or 0
// when it does not fit (out is empty), or has no exact form there: then out holds it
// with "?" for each such character, for the messages that name it. Never a look-alike.
int NameFromWide(const wchar_t* name, char* out, size_t size);
