// The uninstaller's reading of the install log: which of its lines it acts on, and how.
#pragma once
#include <stdio.h>

struct PathList;

// What the replay of a log passes over besides the lines that reach outside.
struct ReplayGuards {
    // The uninstaller's own files (uninstall.exe and install.log) in these folders: they
    // go last, by other ways. An empty or null folder names none.
    const char* ownFolders[2];
    // Files another volume still lists, as full paths: they stay (null: none).
    const PathList* otherVolumes;
};

// Reads log (opened in binary mode) from its current position to its end: a line feed
// ends a line, a carriage return before it is dropped, and every other byte (0x1A too)
// belongs to the line. Each complete line names a path by InstallLogLinePath; a "*"
// path is acted on only when it lies directly inside the shared effect folders or the
// "styles" folder of an installation that the probe found. The file is deleted, or the
// folder removed when empty. A line whose file is still there afterwards, or whose
// path goes through a link below its trusted folder (installFolder, or the effect
// folder's), counts in *left and is added to remaining (when given; a line the heap
// refuses is counted only). A final line without a line feed, a line longer than 1023
// characters or holding a NUL, and a line passed over (those of guards among them) are
// left alone (with a Trace). Returns the lines acted on.
int ReplayInstallLog(FILE* log, const char* installFolder, const ReplayGuards& guards, PathList* remaining,
                     int* left);

// Adds the full path of every "*" line of the log at logPath to files.
// Returns 0 when the log cannot be read without a link, or the heap refuses.
int CollectListedFiles(const char* logPath, PathList* files);
// The bytes of the files the log lists that exist, each counted once.
unsigned long long ListedBytes(const char* logPath);
