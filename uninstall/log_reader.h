// The uninstaller's reading of the install log: which of its lines it acts on, and how.
#pragma once
#include <stdio.h>

struct PathList;

// Reads log (opened in binary mode) from its current position to its end: a line feed
// ends a line, a carriage return before it is dropped, and every other byte (0x1A too)
// belongs to the line. Each complete line names a path by InstallLogLinePath; a "*"
// path is acted on only when it lies directly inside the shared effect folders or the
// "styles" folder of an installation that the probe found. The file is deleted, or the
// folder removed when empty. A line whose file is still there afterwards counts in
// *left and is added to remaining (when given; a line the heap refuses is counted
// only). A final line without a line feed, a line longer than 1023 characters or
// holding a NUL, and a line passed over are left alone (with a Trace). Returns the
// lines acted on.
int ReplayInstallLog(FILE* log, const char* installFolder, PathList* remaining, int* left);
