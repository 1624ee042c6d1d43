// How the self-removal script writes a path into a batch line. No Windows calls here,
// so the rule can be built and tested natively too.
#pragma once
#include <stddef.h>

// Room for any argument made from a path of up to 1023 characters: every "%" doubled
// and two quotes, so an argument is never cut (a cut path could name another file).
enum { SCRIPT_ARGUMENT_SIZE = 2 * 1024 + 4 };

// 1 when path holds a character other than ASCII letters, digits, "\", ":", ".", "_",
// "-" and "~": the command interpreter splits a bare argument at blanks, ",", ";"
// and "=" (so "del" would take several names), and "%", "&", "^", "|", "<", ">",
// "(" and ")" mean something to it. Plain short names stay bare.
int NeedsScriptQuotes(const char* path);

// 1 when path cannot stand in a script at all, not even in quotes: it holds a double
// quote, a carriage return or a line feed.
int UnfitForScript(const char* path);

// path as a batch argument: unchanged when nothing in it needs quoting and quote is 0,
// otherwise in double quotes with every "%" doubled. quote forces the quotes (a long
// path standing in for a short form that could not be had). Returns 0 when cut.
int FormatScriptPath(char* out, size_t size, const char* path, int quote);

// path with every "%" doubled and nothing else changed, for a line that has its own
// quotes around it. Returns 0 when cut.
int DoubleScriptPercents(char* out, size_t size, const char* path);
