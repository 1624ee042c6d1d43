// The buffers a copy reads the pack's files into, and, for a sealed pack, a second thread
// that hashes what was read while the copy writes it, so that the copy does not wait for
// the hash. A file's hash is compared once the file was read whole; the run ends well
// only once every file handed over was compared (FinishCopyHashing).
#pragma once
#include <stddef.h>

struct SealEntry;

// A chunk takes milliseconds to copy, so a stop is seen at once even in a file of
// hundreds of megabytes.
enum { CHUNK_SIZE = 1 << 20 };

// Readies the buffers, and with sealed the hashing thread, for a run. Returns 1; 0 when
// memory or the thread cannot be had.
int StartCopyHashing(int sealed);
// Waits for the hashing thread to compare all it was handed, and ends it. Returns the
// entry of the first file that differed from it since the start; null when none did.
const SealEntry* FinishCopyHashing();
// The entry of the first file compared so far that differed from it, or null.
const SealEntry* HashedFileDiffered();

// The reads of the source file that follow are checked against entry's hash (the entry
// kept by the caller until FinishCopyHashing); null: they are not checked.
void CheckReadsAgainst(const SealEntry* entry);
// A pass that read the source from its start ends: whole = 1 when it read every byte (its
// hash is then compared), 0 when it stopped short. The next chunk starts a new hash.
void EndReadPass(int whole);

// A buffer of CHUNK_SIZE bytes to read into (waits while the hashing thread holds them all).
// One is taken at a time: each is handed over before the next is taken.
char* TakeChunk();
// The first count bytes of the chunk taken last were read from the source: hashed, when
// checked. The chunk may be read from until the next TakeChunk.
void HandOverChunk(size_t count);
