// The install log ("install.log" beside the executable): one line per copied file,
// "*" and its path, written before the file is, appended by every copy run and never
// cut; read by the uninstaller. The rollback of a run undoes that run alone.
#pragma once

#include "engine/run.h"

struct RunRecord;

// The reasons a copy run fails with, shown on the failure page.
#define TEXT_INSTALL_FAILED_4016 "The installer was unable to install the required files. (4016)"
#define TEXT_CREATE_FOLDER_FAILED_4963 "The installer was unable to create the folder %s. (4963)"
#define TEXT_INSTALL_FAILED_4118 "The installer was unable to install the required files. (4118)"
#define TEXT_DISK_FULL_4118 \
    "The installer was unable to install the required files because the disk holding %s is full. (4118)"
#define TEXT_LINK_REFUSED_4118 "The installer was unable to install the required files because %s is a link. (4118)"
#define TEXT_NAME_REFUSED_4118 \
    "The installer was unable to install the required files because this system cannot name the file %s. (4118)"
// A run stopped by the user (the window closed during the copy), or one that could not start.
#define TEXT_INSTALL_STOPPED "A problem was encountered during installation."

// Opens the log beside the program for appending at the start of a copy run; a last
// line left unfinished by an earlier run is ended first. Returns 1; 0 when it cannot be
// opened: the run has then failed, and the user is to be told at once (a box).
int OpenInstallLog(RunRecord* run);

// Appends "*" + path and a line feed and hands it to the system at once, so an abrupt
// end loses no record. Returns 1 when written (or no log is open), 0 when it failed.
int WriteInstallLogLine(RunRecord* run, const char* path);

// Closes the log when open.
void CloseInstallLog(RunRecord* run);

// The rollback: the run ends as outcome (RUN_FAILED or RUN_STOPPED) with the formatted
// reason (cut to 1023 characters) and error. With an open log, every file that this run
// created is deleted (files that existed before it stay, whatever the log says) and the
// log is closed, kept whole on disk, while a stale install.log in installFolder goes.
// Returns 1, or 0 when no log was open (a count: nothing to undo).
int UnwindInstaller(RunRecord* run, RunOutcome outcome, unsigned long error, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
