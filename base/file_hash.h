// SHA-256 through the system's cryptographic provider (advapi32, a library Windows always
// loads from its own folder): what a sealed pack's list gives for each file.
#pragma once
#include <windows.h>

enum { FILE_HASH_SIZE = 32 };  // bytes of a SHA-256

// One hash being made; all zero is none.
struct FileHash {
    ULONG_PTR handle;
};

// Starts hash (a started one is dropped first). Returns 1; 0 when the system has no SHA-256.
int StartHash(FileHash* hash);
// Adds count bytes. Returns 1; 0 when the hash was not started or failed.
int AddToHash(FileHash* hash, const void* bytes, DWORD count);
// The hash of everything added, into out (FILE_HASH_SIZE bytes); hash is none again.
// Returns 1; 0 when it could not be had.
int FinishHash(FileHash* hash, unsigned char* out);
// Gives the hash up unfinished; none does nothing.
void DropHash(FileHash* hash);

// The hash of an open file's bytes from its start into out; the file is at its start again
// afterwards. Returns 1; 0 when it could not be read or hashed.
int HashOpenFile(HANDLE file, unsigned char* out);
