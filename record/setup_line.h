// One line of the setup file "setup.lvf": key "=" value. No Windows calls here.
#pragma once
#include <stddef.h>

#include "record/install_record.h"

// When the line's key (everything before its first "=", exactly as written) is key
// ("volumeName", "version"), copies the value into value (size bytes, cut to fit)
// without its trailing line feeds and carriage returns, and returns 1. Otherwise (or
// when size is 0) returns 0 and leaves value alone.
int ParseSetupLine(const char* line, const char* key, char* value, size_t size);

// 1 when name can stand as one folder name of its own (it names the entry's folder and
// its registry key): not empty, at most MAX_VOLUME_NAME characters (as the system counts
// them: characters, the caller's count, not bytes of the code page), none of \ / : * ? " < > | and no control character, not ending in a dot
// or a blank (which also rules out "." and ".."). Otherwise 0, with what is wrong in
// problem ("is empty", say).
int CheckVolumeName(const char* name, size_t characters, char* problem, size_t size);
