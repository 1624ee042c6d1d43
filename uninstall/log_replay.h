// The uninstaller's replay of an install log: which of its lines it acts on, and how.
#pragma once
#include <stdio.h>

#include <atomic>

struct InstallRecord;
struct PathList;

// What the replay of one log works within.
struct ReplayScope {
    // The shared effect folders; and the folders of both logs, whose uninstall.exe and
    // install.log the replay passes over: they go last, by other ways.
    const InstallRecord* record;
    const char* folder;            // the log's own: lines without "*" lie below it
    const PathList* otherVolumes;  // files another volume still lists (full paths) stay; null: none
    std::atomic<int>* linesRead;   // counts each line as it is done with, for a window to show; or null
};

// Reads log (opened by OpenLogForReading) to its end, line by line by ReadLogLine's rule.
// Each line names a path by InstallLogLinePath; a "*" path is acted on only when it lies
// directly inside the shared effect folders or the "styles" folder of an installation
// that the probe found. The file is deleted, or the folder removed when empty. A line
// whose file is still there afterwards, or whose path goes through a link below its
// trusted folder (the log's folder, or the effect folder's), counts in *left and is added
// to remaining as the log holds it (when given; a line the heap refuses is counted only).
// A line passed over (the scope's own files among them) is left alone, with a
// diagnostic line. Returns the lines acted on.
int ReplayInstallLog(FILE* log, const ReplayScope& scope, PathList* remaining, int* left);
