// Copying one content folder of the pack into one destination folder, or, in
// calculate mode, counting its files and bytes.
#pragma once

#include "hosts/copy_plan.h"

struct RunRecord;

// Handles every entry of source (names starting with "." are skipped) into the step's
// destination, mapping the extensions, under its label on the installing page; a shared
// destination is made for administrators only. No part of source below the pack's
// folder, nor of the destination below the folder the step trusts, may be a link: that
// fails the run. Returns 1 when all went through (also when source does not exist), 0
// once the run has failed (FailRun; the run undoes itself at its end).
int CopyFolderContents(RunRecord* run, const char* source, const CopyStep& step);

// The source is an open handle, checked: no link, one name (INVALID_HANDLE_VALUE in
// calculate mode when it could not be opened: it counts no bytes then).
// Calculate mode: counts the source's size for the destination's folder.
// Copy mode: logs the destination, then copies it with normal attributes; a destination
// that is a link fails with ERROR_CANT_ACCESS_FILE. A new file is remembered for the
// rollback; a file that existed before the run (a second name of another file among
// them) is replaced only by a whole copy, made beside it under a logged temporary name,
// never written in place. Returns 0 when the log line or the copy failed (nothing
// partial is left), with the reason in GetLastError().
int CopyEffectFile(RunRecord* run, void* source, const char* destinationPath, int failIfExists);

// A sealed pack's file (its path in the pack) missing, not listed, or not as listed: the
// run fails naming it. Returns 0.
int FailSealedFile(RunRecord* run, const char* inPack);
