// A line of a sealed pack's list, pack.sha256, as sha256sum writes and checks it: the
// file's SHA-256 in 64 hex digits, a blank, a blank (or "*", binary), and the file's path
// relative to the pack folder, with "/" or "\" between names. No Windows calls here, so
// the rule can be built and tested natively too.
#pragma once
#include <stddef.h>

enum { SEAL_HASH_SIZE = 32 };  // bytes of a SHA-256

// Reads line (without its line end): the hash into hash, the path into path (size bytes),
// "\" between its names. Returns 1; 0 for a line that is not one: a hash that is not 64
// hex digits, no blank and marker after it, an empty path, an absolute one ("\" or "/"
// first, a drive or stream ":"), an empty, "." or ".." name, a name of a DOS device, a
// control character, or a path too long for path.
int ReadSealLine(const char* line, unsigned char* hash, char* path, size_t size);
// The line of a file's hash and path, "\" written "/" so that sha256sum checks it on any
// system, into out (size bytes). Returns 1; 0 when it does not fit.
int FormatSealLine(const unsigned char* hash, const char* path, char* out, size_t size);
