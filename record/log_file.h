// The install log on disk ("install.log"): one line per file an install wrote, "*" and
// its full path, appended by every copy run; one that ends well rewrites it to list each
// file once (CompactLog). This file alone opens a log,
// to write it or to read it; how its bytes split into lines is record/log_line's rule.
// No log is ever opened through a link.
#pragma once
#include <stdio.h>

#include "record/log_line.h"

struct PathList;

// Opens the log at path for appending, made when missing (the caller has checked the
// folders on its way). A last line that an earlier run (or another tool) left without its
// line end is ended first, so that the next line is not joined to it. Returns null when
// it cannot be opened, with the reason in GetLastError().
FILE* OpenLogForAppending(const char* path);
// Appends "*" + path and a line feed, in UTF-8 whatever the process's code page, and
// hands it to the system at once, so that an abrupt end loses no line. Returns 1 when
// written (or when log is null), 0 when it failed.
int AppendLogLine(FILE* log, const char* path);
// Replaces the log by one holding just lines (each ended by CR LF), made whole beside it
// first (as path + NEW_LOG_SUFFIX): on any failure the log stays as it was. Returns 1
// when replaced.
#define NEW_LOG_SUFFIX ".new"
int RewriteLog(const char* path, const PathList* lines);
// Deletes the log at path, and the new one that a rewrite ended abruptly left beside it.
void DeleteLog(const char* path);

// Rewrites the log at path as CompactLogLines leaves its lines (drop, context and
// runStart go to it), as RewriteLog does: a log that cannot be read or rewritten stays
// as it was. Returns 1 when rewritten.
int CompactLog(const char* path, int (*drop)(const char* line, int earlierOnly, void* context), void* context,
               size_t runStart = 0);
// The lines of the log at path that NextLoggedLine reads; 0 when it cannot be read.
size_t CountLogLines(const char* path);

// Opens the log at path for reading its bytes as they are (a byte 0x1A does not end
// them). Returns null when it is missing, unreadable or a link.
FILE* OpenLogForReading(const char* path);

struct LoggedLine {
    char bytes[LOG_LINE_SIZE];     // as the file holds it: what a rewritten log keeps
    char text[3 * LOG_LINE_SIZE];  // in the process's code page
};
// The next line by ReadLogLine's rule, decoded from UTF-8, or from the machine's own
// code page as earlier copies of this program wrote it. Returns 0 at the end.
int NextLoggedLine(FILE* log, LoggedLine* line);

// Adds the full path of every "*" line of the log at path to files. Returns 0 when the
// log cannot be read, or the heap refuses.
int CollectListedFiles(const char* path, PathList* files);
// The bytes of the files the log at path lists that exist, each counted once.
unsigned long long ListedBytes(const char* path);
