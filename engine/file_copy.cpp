#include "engine/file_copy.h"

#include <windows.h>
#include <string.h>

#include "base/safe_file.h"
#include "base/scoped.h"
#include "engine/copy_hash.h"
#include "engine/run_record.h"

// A short write is written on from where it stopped: the next call fails with the
// reason (Wine reports a full disk that way).
static int WriteAll(HANDLE out, const char* bytes, DWORD count)
{
    while (count > 0) {
        DWORD put = 0;
        if (!WriteFile(out, bytes, count, &put, nullptr))
            return 0;
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return 0;
        }
        bytes += put;
        count -= put;
    }
    return 1;
}

// Each chunk read goes to the hash before it is written: the two run side by side.
static int CopyChunks(RunRecord* run, HANDLE in, HANDLE out)
{
    for (;;) {
        if (WorkerStopRequested(run)) {
            SetLastError(ERROR_CANCELLED);
            return 0;
        }
        DWORD got = 0;
        char* chunk = TakeChunk();
        const int read = ReadFile(in, chunk, CHUNK_SIZE, &got, nullptr);
        HandOverChunk(read ? got : 0);
        if (!read)
            return 0;
        if (got == 0)
            return 1;
        if (!WriteAll(out, chunk, got))
            return 0;
        run->bytesCopied += got;
    }
}

// Copies in to the new file destination. Returns ERROR_SUCCESS, or the reason it
// failed (the partial file is then gone).
static DWORD CopyInto(RunRecord* run, HANDLE in, const char* destination, DWORD disposition)
{
    HANDLE out = OpenWithoutLink(destination, GENERIC_WRITE, 0, disposition,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (out == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = CopyChunks(run, in, out) ? ERROR_SUCCESS : GetLastError();
    EndReadPass(error == ERROR_SUCCESS);
    FILETIME written;
    if (error == ERROR_SUCCESS && GetFileTime(in, nullptr, nullptr, &written))
        SetFileTime(out, nullptr, nullptr, &written);
    // Closing may write what the system still held back, and fail on a full disk.
    if (!CloseHandle(out) && error == ERROR_SUCCESS)
        error = GetLastError();
    if (error != ERROR_SUCCESS)
        DeleteFileA(destination);
    return error;
}

// Reads exactly count bytes, or fails.
static int ReadExactly(HANDLE in, char* bytes, DWORD count)
{
    DWORD got = 0;
    return ReadFile(in, bytes, count, &got, nullptr) && got == count;
}

int SameBytes(void* source, const char* installed)
{
    ScopedHandle other(OpenWithoutLink(installed, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN));
    LARGE_INTEGER size = {}, otherSize = {};
    if (!other.Valid() || !GetFileSizeEx(source, &size) || !GetFileSizeEx(other.Get(), &otherSize) ||
        size.QuadPart != otherSize.QuadPart)
        return 0;
    // Half a chunk for each; the source's half goes to the hash, as a copy's chunk would.
    const DWORD half = CHUNK_SIZE / 2;
    int same = 1;
    for (long long left = size.QuadPart; same && left > 0; left -= half) {
        const DWORD count = left < half ? static_cast<DWORD>(left) : half;
        char* chunk = TakeChunk();
        const int read = ReadExactly(source, chunk, count);
        HandOverChunk(read ? count : 0);
        same = read && ReadExactly(other.Get(), chunk + half, count) && memcmp(chunk, chunk + half, count) == 0;
    }
    EndReadPass(same);
    const LARGE_INTEGER start = {};
    return SetFilePointerEx(source, start, nullptr, FILE_BEGIN) && same;
}

int CopyFileInChunks(RunRecord* run, void* source, const char* destination, unsigned long disposition)
{
    DWORD error = CopyInto(run, source, destination, disposition);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}
