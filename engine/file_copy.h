// Copying one effect file in chunks, so that a stop request takes effect within a
// large file (the system's own copy cannot be stopped everywhere).
#pragma once

struct RunRecord;

// Copies the rest of source (an open handle, checked by its caller) to destination (made
// by disposition: CREATE_ALWAYS overwrites, CREATE_NEW takes only a name that is free)
// with normal attributes and the source's last-write time; the destination is not
// opened through a link. Between chunks it gives up when the run is asked to stop.
// Returns 1 when the copy is whole; otherwise deletes what it made of destination and
// returns 0 with the reason in GetLastError() (ERROR_CANCELLED for a stop,
// ERROR_CANT_ACCESS_FILE for a link).
int CopyFileInChunks(RunRecord* run, void* source, const char* destination, unsigned long disposition);

// 1 when the file at installed (opened without a link) holds the same bytes as source,
// compared by size, then by content; source is at its start again afterwards. 0 when
// they differ, or either cannot be read.
int SameBytes(void* source, const char* installed);
