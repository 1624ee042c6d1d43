// A pack's seal on disk: its list, pack.sha256, and the list's detached signature,
// pack.sha256.p7s, in the pack's folder; and the check of a file the install reads
// against the list.
#pragma once
#include <windows.h>
#include <stddef.h>

struct Failure;
struct SealList;

#define SEAL_LIST_NAME "pack.sha256"
#define SEAL_SIGNATURE_NAME "pack.sha256.p7s"

enum { MAX_SIGNATURE_SIZE = 1 << 20 };  // bytes of pack.sha256.p7s: a signature and its chain

// What a list's signature is.
enum SealSignature {
    SEAL_UNSIGNED = 1,       // no signature file
    SEAL_SIGNED,             // it verifies, and where the program is signed, by the same certificate
    SEAL_SIGNED_ALONE,       // it verifies; the program is not signed (or not asked): no signer compared
    SEAL_SIGNATURE_BROKEN,   // it does not verify: the list (or the signature) was changed
    SEAL_OTHER_SIGNER,       // it verifies, but the program was signed with another certificate
};

// Reads folder\name whole, opened without a link, when it holds at most limit bytes.
// Returns the bytes (free() them; one NUL after them) and their count in size; null with
// the reason in GetLastError() (ERROR_FILE_TOO_LARGE over the limit).
char* ReadPackFile(const char* folder, const char* name, size_t limit, size_t* size);

// The list's bytes (count) decoded as every text the program reads (so that its paths
// compare with the names found) and read into list (ReadSealList). Returns 1; 0 with the
// bad line's number in badLine (0 for text this system cannot read, or no memory).
int ReadSealText(const char* bytes, size_t size, SealList* list, size_t* badLine);

// The signature (bytes, count) of the list (bytes, count); againstProgram: its signer is
// compared with the one of this program's own file.
SealSignature CheckSealSignature(const char* signature, size_t signatureSize, const char* list, size_t listSize,
                                 int againstProgram);

// Reads the list in folder (held by the caller) into list, and checks its signature
// against this program's. A pack without a list leaves list unsealed. Either way a
// diagnostic line tells. Returns 1; 0 with failure's text for a list that cannot be read,
// or holds a line that is none, or a signature without a list, or one that does not
// verify (TEXT_FILE_DAMAGED), or one by another signer (TEXT_SEAL_NOT_PUBLISHERS).
int OpenPackSeal(const char* folder, SealList* list, Failure* failure);

// 1 when the open file folder\name (name: its path in the pack) holds what the list gives
// for name, or the pack is not sealed; the file is at its start again. Otherwise 0 with
// failure's text TEXT_FILE_DAMAGED naming it: a sealed pack lists every file the install
// reads.
int CheckSealedFile(const SealList* list, const char* folder, const char* name, HANDLE file, Failure* failure);
