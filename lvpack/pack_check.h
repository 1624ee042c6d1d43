// A pack folder as the installer will find it, for its publisher: every rule the
// installer applies to a pack, each broken one reported with its file; and the pack's
// list, pack.sha256, written.
#pragma once

// Reports each problem of the pack in folder on the standard output, one line each
// ("<path in the pack>: <what is wrong>"). Returns how many there were.
int CheckPack(const char* folder);
// Writes folder's pack.sha256: a line for the setup file, the terms when there are any,
// and every file of the content folders. Returns 1; 0 after telling why on the standard
// error (a link, a file that cannot be read, a list that cannot be written).
int SealPack(const char* folder);
