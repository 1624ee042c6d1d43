// Copying one content folder of the pack into one destination folder, or, in
// calculate mode, counting its files and bytes.
#pragma once

// Handles every entry of source (names starting with "." are skipped) into
// destination, mapping the extensions, under label on the installing page.
// Returns 1 when all went through (also when source does not exist), 0 after a
// failure, which has already been rolled back.
int CopyFolderContents(const char* source, const char* destination, const char* label);

// Calculate mode: adds the source's size to bytesRequired and 1 to fileCount.
// Copy mode: copies (a file named exactly "ix" is passed over), sets normal
// attributes and logs the destination. Returns 0 when the copy or its log line failed.
int CopyEffectFile(const char* name, const char* sourcePath, const char* destinationPath, int failIfExists);

// Creates path with its missing parents (nothing in calculate mode); the caller
// checks the result on disk.
void CreateFolderPath(const char* path);
// The way without the shell: one level at a time from the top, failures ignored.
void CreateFolderLevels(const char* path);
