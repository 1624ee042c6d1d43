// Who holds a file open, as Windows' Restart Manager tells it: a failure that a file in
// use caused can name the program in the way. (Wine's Restart Manager names none.)
#pragma once
#include <stddef.h>

// 1 when another program holds the file at path open so that it cannot be replaced (a
// rename over it is refused as access denied, which a read-only file gives too).
int FileInUse(const char* path);
// " by <program> (process <id>)", one for each program that holds the file at path, joined
// by ", ", into text (size bytes); empty when none is known.
void NameFileUsers(const char* path, char* text, size_t size);
