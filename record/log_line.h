// The install log's format: how its bytes split into lines, which path a line names,
// and which lines are never acted on. No Windows calls here, so the rules can be built
// and tested natively too.
#pragma once
#include <stddef.h>
#include <stdio.h>

struct PathList;

enum { LOG_LINE_SIZE = 1024 };

// Reads the next line of a log opened in binary mode into line (LOG_LINE_SIZE bytes,
// terminated): a line feed ends a line, a carriage return before it is dropped, and
// every other byte (0x1A too) belongs to the line. A line of LOG_LINE_SIZE bytes or more
// before its line feed, or holding a NUL, and a last line without its line feed, are
// passed over: this program writes none of them, and a part of one could name another
// file. Returns 1 with a line, 0 at the end of the log.
int ReadLogLine(FILE* log, char* line);

// A line "*" + path names that absolute path; any other line names a path relative
// to folder, the log's own ("%s\%s"). Returns 1 with the path in out, or 0 when the line is
// passed over: a "*" alone, a device or network path ("\\?\", "\\.\", "\??\", "\\server\share",
// with either separator), a segment naming a DOS device (NamesDosDevice), a relative
// line that could leave folder (a ".." segment, a drive or stream ":" or a
// leading separator), or a path too long for out. Where a "*" path may point is for
// the caller to confine (ParentFolderIs).
int InstallLogLinePath(const char* line, const char* folder, char* out, size_t size);

// 1 when a segment of path (split at "\" and "/") names a DOS device: con, prn, aux,
// nul, com1 to com9, lpt1 to lpt9, conin$ or conout$, in any case, with or without
// an extension or trailing blanks and dots.
int NamesDosDevice(const char* path);

// 1 when the full path fullPath (as GetFullPathNameA gives it) names an entry directly
// inside folder: its parent and folder are equal once each segment has lost its
// trailing dots and blanks (as Windows drops them) and ASCII case is ignored.
int ParentFolderIs(const char* fullPath, const char* folder);
// 1 when the full paths a and b (neither empty) name the same entry by the same rule.
int SameFullPath(const char* a, const char* b);

// The lines of a log as a run that ended well leaves them: each "*" line once (its first
// time; ASCII case ignored), every other line as it stands, in their order, without
// those for which drop (when given) returns 1. drop is told of each line kept so far
// whether only lines before runStart hold it (no later run wrote it again: a "*" line of
// earlier runs alone). Added to out; returns 0 when the heap refuses.
int CompactLogLines(const PathList* lines, int (*drop)(const char* line, int earlierOnly, void* context),
                    void* context, PathList* out, size_t runStart = 0);
