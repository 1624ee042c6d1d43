// The install log ("install.log" beside the executable): one line per copied file,
// "*" and its path, written before the file is, appended by every copy run and never
// cut; replayed by the uninstaller. The rollback of a run undoes that run alone.
#pragma once
#include <stdio.h>

// The reasons a copy run fails with, shown on the failure page.
#define TEXT_INSTALL_FAILED_4016 "The installer was unable to install the required files. (4016)"
#define TEXT_CREATE_FOLDER_FAILED_4963 "The installer was unable to create the folder %s. (4963)"
#define TEXT_INSTALL_FAILED_4118 "The installer was unable to install the required files. (4118)"
#define TEXT_DISK_FULL_4118 \
    "The installer was unable to install the required files because the disk holding %s is full. (4118)"
// A run stopped by the user (the window closed during the copy).
#define TEXT_INSTALL_STOPPED "A problem was encountered during installation."

// Opens the log for appending at the start of a copy run (nothing in calculate mode
// or when it is open); a last line left unfinished by an earlier run is ended first.
// When it cannot be opened the run ends as failed, with the reason in failureText,
// and an error box is shown.
void OpenInstallLog();

// Appends "*" + path and a line feed and hands it to the system at once, so an abrupt
// end loses no record. Returns 1 when written (or no log is open), 0 when it failed.
int WriteInstallLogLine(const char* path);

// The rollback: failureText = the formatted reason (cut to 1023 characters); with an
// open log, every file that this run created is deleted (files that existed before it
// stay, whatever the log says) and the log is closed, kept whole on disk; then the run
// ends as failed. Returns 1, or 0 when no log was open (nothing to undo).
int UnwindInstaller(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The uninstaller's reading. Reads log (opened in binary mode) from its current
// position to its end: a line feed ends a line, a carriage return before it is
// dropped, and every other byte (0x1A too) belongs to the line. Each complete line
// names a path by InstallLogLinePath; a "*" path is acted on only when it lies
// directly inside the shared effect folders or the "styles" folder of an installation
// that the probe found. The file is deleted, or the folder removed when empty. A
// line whose file is still there afterwards counts in *left and is added to
// remaining (when given; a line the heap refuses is counted only). A final line
// without a line feed, a line longer than 1023 characters or holding a NUL, and a
// line passed over are left alone (with a Trace). Returns the lines acted on.
struct PathList;
int ReplayInstallLog(FILE* log, const char* installFolder, PathList* remaining, int* left);
