// A sealed pack's list, pack.sha256, read whole: each file's path relative to the pack
// folder and its SHA-256, sorted for lookup, and which of them a walk of a content folder
// met. No Windows calls here, so the rules can be built and tested natively too.
#pragma once
#include <stddef.h>

#include "record/seal_line.h"

// A file of a sealed pack that is missing, not listed or not as listed, named by the
// pack's folder and its path in the pack.
#define TEXT_FILE_DAMAGED "%s\\%s is damaged or has been changed. Obtain a new copy of the pack."
// A signed list whose signer is not the one of this program.
#define TEXT_SEAL_NOT_PUBLISHERS "This pack was not sealed by the publisher of this installer."

enum { MAX_SEAL_TEXT = 8 << 20 };  // bytes of pack.sha256: a list of tens of thousands of files

struct SealEntry {
    const char* path;  // "\" between names; points into the list's text
    unsigned char hash[SEAL_HASH_SIZE];
    unsigned walk;  // the last walk that met the file
    size_t line;    // in pack.sha256, counted from 1
};

// All zero is a pack without a list.
struct SealList {
    int sealed;  // 1 once a list was read: every file the install reads must be in it
    SealEntry* entries;
    size_t count;
    char* text;
    unsigned walks;  // walks started so far
};

// Reads text (length bytes, in the process's code page, lines ended by "\n" or "\r\n";
// empty lines are passed over) into list, which keeps a copy. Returns 1; 0 with the line
// number in badLine (0 when memory ran out) for a line that is not one (ReadSealLine), or
// a path listed twice (names compared ignoring ASCII case, as the system does).
int ReadSealList(const char* text, size_t length, SealList* list, size_t* badLine);
// Frees what the list holds; it is a pack without a list again.
void FreeSealList(SealList* list);
// The entry of path (relative to the pack folder, "\" or "/" between names), or null.
SealEntry* FindSealEntry(const SealList* list, const char* path);

// A walk of the content folder folder begins: returns its number, for MarkWalked.
unsigned BeginSealWalk(SealList* list);
// The walk met the file path (relative to the pack folder): returns its entry, marked; null
// when the list lacks it.
SealEntry* MarkWalked(SealList* list, unsigned walk, const char* path);
// The first file the list names directly inside folder that walk did not meet, or null.
const SealEntry* FirstUnwalked(const SealList* list, unsigned walk, const char* folder);
