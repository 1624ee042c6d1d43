// Copying one effect file in chunks, so that a stop request takes effect within a
// large file (the system's own copy cannot be stopped everywhere).
#pragma once

struct RunRecord;

// Copies source to destination (created, or overwritten when it exists) with normal
// attributes and the source's last-write time. Between chunks it gives up when the
// run is asked to stop. Returns 1 when the copy is whole; otherwise deletes
// destination and returns 0 with the reason in GetLastError() (ERROR_CANCELLED for a stop).
int CopyFileInChunks(RunRecord* run, const char* source, const char* destination);
