#include "engine/copy_hash.h"

#include <windows.h>
#include <process.h>
#include <string.h>

#include "base/file_hash.h"
#include "record/seal_list.h"

// A few chunks: the copy reads ahead while the hash catches up, memory stays small.
enum { SLOTS = 4, QUEUE_SIZE = 4 * SLOTS };

enum ItemKind {
    ITEM_BYTES,  // a chunk to hash
    ITEM_SKIP,   // a chunk of nothing to hash: free again
    ITEM_END,    // the file was read whole: compare
    ITEM_DROP,   // it was not: forget its hash
    ITEM_STOP,
};

struct Item {
    ItemKind kind;
    const char* bytes;
    DWORD count;
    const SealEntry* entry;
};

// Between the copy's thread and the hashing thread, under lock. A queued item is the
// hashing thread's until it counts it hashed; chunks go round in the order handed over.
static SRWLOCK lock = SRWLOCK_INIT;
static CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
static char* slots[SLOTS];
static Item queue[QUEUE_SIZE];
static unsigned queued, hashed;
static unsigned chunksHanded, chunksFreed;
static const SealEntry* differed;
static HANDLE thread;

// The copy's own: what its reads are checked against.
static const SealEntry* expected;

static unsigned __stdcall HashItems(void*)
{
    FileHash hash = {};
    for (;;) {
        AcquireSRWLockExclusive(&lock);
        while (hashed == queued)
            SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
        const Item& item = queue[hashed % QUEUE_SIZE];
        ReleaseSRWLockExclusive(&lock);
        unsigned char got[FILE_HASH_SIZE];
        // A file's first bytes (or its end, when it has none) start its hash; a hash the
        // system could not make is no match.
        if (!hash.handle && (item.kind == ITEM_BYTES || item.kind == ITEM_END))
            StartHash(&hash);
        const int mismatch = item.kind == ITEM_END &&
                             (!FinishHash(&hash, got) || memcmp(got, item.entry->hash, FILE_HASH_SIZE) != 0);
        if (item.kind == ITEM_BYTES)
            AddToHash(&hash, item.bytes, item.count);
        else if (item.kind >= ITEM_DROP)
            DropHash(&hash);
        AcquireSRWLockExclusive(&lock);
        if (mismatch && !differed)
            differed = item.entry;
        chunksFreed += item.kind <= ITEM_SKIP;
        const int stop = item.kind == ITEM_STOP;
        ++hashed;
        WakeAllConditionVariable(&changed);
        ReleaseSRWLockExclusive(&lock);
        if (stop)
            return 0;
    }
}

// Waits for room in the queue, then queues the item (of the checked file; a chunk's
// bytes are those of the chunk taken last).
static void Queue(ItemKind kind, DWORD count = 0)
{
    AcquireSRWLockExclusive(&lock);
    while (queued - hashed == QUEUE_SIZE)
        SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
    Item& item = queue[queued % QUEUE_SIZE];
    item.kind = kind;
    item.bytes = slots[chunksHanded % SLOTS];
    item.count = count;
    item.entry = expected;
    chunksHanded += kind <= ITEM_SKIP;
    ++queued;
    WakeAllConditionVariable(&changed);
    ReleaseSRWLockExclusive(&lock);
}

int StartCopyHashing(int sealed)
{
    differed = nullptr;
    expected = nullptr;
    for (int i = 0; i < (sealed ? SLOTS : 1); ++i) {
        if (!slots[i])
            slots[i] = static_cast<char*>(VirtualAlloc(nullptr, CHUNK_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!slots[i])
            return 0;
    }
    if (sealed)
        thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, HashItems, nullptr, 0, nullptr));
    return !sealed || thread;
}

const SealEntry* FinishCopyHashing()
{
    expected = nullptr;
    if (thread) {
        Queue(ITEM_STOP);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
    return differed;
}

const SealEntry* HashedFileDiffered()
{
    AcquireSRWLockExclusive(&lock);
    const SealEntry* found = differed;
    ReleaseSRWLockExclusive(&lock);
    return found;
}

void CheckReadsAgainst(const SealEntry* entry)
{
    expected = thread ? entry : nullptr;
}

void EndReadPass(int whole)
{
    if (expected)
        Queue(whole ? ITEM_END : ITEM_DROP);
}

char* TakeChunk()
{
    if (!thread)
        return slots[0];
    AcquireSRWLockExclusive(&lock);
    while (chunksHanded - chunksFreed == SLOTS)
        SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
    char* chunk = slots[chunksHanded % SLOTS];
    ReleaseSRWLockExclusive(&lock);
    return chunk;
}

void HandOverChunk(size_t count)
{
    if (thread)
        Queue(expected && count ? ITEM_BYTES : ITEM_SKIP, static_cast<DWORD>(count));
}
