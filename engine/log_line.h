// The install log's line rule: which path a line names, and which lines are never
// acted on. No Windows calls here, so the rule can be built and tested natively too.
#pragma once
#include <stddef.h>

// A line "*" + path names that absolute path; any other line names a path relative
// to installFolder ("%s\%s"). Returns 1 with the path in out, or 0 when the line is
// passed over: a "*" alone, a device or network path ("\\?\", "\\.\", "\??\", "\\server\share",
// with either separator), a relative line that could leave installFolder (a ".."
// segment, a drive or stream ":" or a leading separator), or a path too long for out.
int InstallLogLinePath(const char* line, const char* installFolder, char* out, size_t size);
