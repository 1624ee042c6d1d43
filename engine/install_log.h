// The install log of a copy run, and its rollback. The run appends one line per file,
// "*" and its path, to the log beside the program and to the entry's copy of it, before
// the file is written (record/log_file writes them); the rollback undoes that run alone.
#pragma once

#include "engine/run.h"

struct RunRecord;

// The reasons a copy run fails with, shown on the failure page.
#define TEXT_INSTALL_FAILED_4016 "The installer was unable to install the required files. (4016)"
#define TEXT_CREATE_FOLDER_FAILED_4963 "The installer was unable to create the folder %s. (4963)"
#define TEXT_INSTALL_FAILED_4118 "The installer was unable to install the required files. (4118)"
// A destination another program holds open: the file, and the program where Windows can tell.
#define TEXT_FILE_IN_USE_4118 "The installer was unable to replace %s, which is in use%s. (4118)"
#define TEXT_DISK_FULL_4118 \
    "The installer was unable to install the required files because the disk holding %s is full. (4118)"
#define TEXT_LINK_REFUSED_4118 "The installer was unable to install the required files because %s is a link. (4118)"
#define TEXT_NAME_REFUSED_4118 \
    "The installer was unable to install the required files because this system cannot name the file %s. (4118)"
// A run stopped by the user (the window closed during the copy), or one that could not start.
#define TEXT_INSTALL_STOPPED "A problem was encountered during installation."

// Opens both logs for appending at the start of a copy run (the entry's folder made,
// for administrators only, when missing), and removes the temporary files that an
// abrupt end of an earlier run left, as the log lists them. Returns 1; 0 when the run
// has failed: the log beside the program is a link, or a log cannot be opened (the user
// is then to be told at once, in a box).
int OpenInstallLog(RunRecord* run);

// Appends the line of path to both logs and hands it to the system at once, so an
// abrupt end loses no record. Returns 1 when written (or no log is open), 0 when it failed.
int WriteInstallLogLine(RunRecord* run, const char* path);

// Closes the logs that are open.
void CloseInstallLog(RunRecord* run);

// After a copy run that ended well, with the logs closed: each log is rewritten to list
// each file once, the temporary names of completed replaces gone, made whole beside it
// and swapped in, so that an end at any moment leaves the old log or the new one; a
// file only earlier runs listed goes from the entry's log once it is gone. Sets
// entryBytes: the run's own bytes, and those of the files only earlier runs listed.
void CompactInstallLogs(RunRecord* run);

// The rollback of a copy run that failed or stopped: every file that this run created is
// deleted (files that existed before it stay, whatever the log says) and the logs are
// closed, kept whole on disk, but that an entry folder this run made goes with its log.
// Returns 1, or 0 when no log was open (a count: nothing to undo).
int UnwindInstaller(RunRecord* run);
