#include "engine/file_copy.h"

#include <windows.h>

#include "base/safe_file.h"
#include "base/scoped.h"
#include "engine/run_record.h"

// A chunk takes milliseconds, so a stop is seen at once even in a file of hundreds
// of megabytes. One buffer, made at the first copy and kept: one copy runs at a time.
static const DWORD CHUNK_SIZE = 1 << 20;
static char* chunk;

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

static int CopyChunks(RunRecord* run, HANDLE in, HANDLE out)
{
    for (;;) {
        if (WorkerStopRequested(run)) {
            SetLastError(ERROR_CANCELLED);
            return 0;
        }
        DWORD got = 0;
        if (!ReadFile(in, chunk, CHUNK_SIZE, &got, nullptr))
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

int CopyFileInChunks(RunRecord* run, void* source, const char* destination, unsigned long disposition)
{
    if (!chunk)
        chunk = static_cast<char*>(VirtualAlloc(nullptr, CHUNK_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!chunk)
        return 0;
    DWORD error = CopyInto(run, source, destination, disposition);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}
