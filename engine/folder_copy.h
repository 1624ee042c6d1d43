// Copying one content folder of the pack into one destination folder, or, in
// calculate mode, counting its files and bytes.
#pragma once

struct RunRecord;

// Handles every entry of source (names starting with "." are skipped) into
// destination, mapping the extensions, under label on the installing page. No part of
// source below the pack's folder, nor of destination below root (the folder it trusts),
// may be a link: that fails the run. Returns 1 when all went through (also when source
// does not exist), 0 after a failure, which has already been rolled back.
int CopyFolderContents(RunRecord* run, const char* source, const char* destination, const char* root,
                       const char* label);

// Calculate mode: counts the source's size for the destination's folder.
// Copy mode (a file named exactly "ix" is passed over): logs the destination, then
// copies it with normal attributes. A new file is remembered for the rollback; a file
// that existed before the run is replaced only by a whole copy, made beside it under
// a logged temporary name. Returns 0 when the log line or the copy failed (nothing
// partial is left), with the reason in GetLastError().
int CopyEffectFile(RunRecord* run, const char* name, const char* sourcePath, const char* destinationPath,
                   int failIfExists);

// Creates path with its missing parents; the caller checks the result on disk.
void CreateFolderPath(const char* path);
// The way without the shell: one level at a time from the top, failures ignored.
void CreateFolderLevels(const char* path);
