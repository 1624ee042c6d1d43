// One line of the setup file "setup.lvf": key "=" value. No Windows calls here.
#pragma once
#include <stddef.h>

// When the line's key (everything before its first "=", exactly as written) is
// "volumeName", copies the value into volumeName (size bytes, cut to fit) without
// its trailing line feeds and carriage returns, and returns 1. Otherwise (or when size
// is 0) returns 0 and leaves volumeName alone.
int ParseSetupLine(const char* line, char* volumeName, size_t size);
