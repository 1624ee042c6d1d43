#include "engine/file_copy.h"

#include <windows.h>

#include "engine/worker.h"

// A chunk takes milliseconds, so a stop is seen at once even in a file of hundreds
// of megabytes. One buffer, made at the first copy and kept: one copy runs at a time.
static const DWORD CHUNK_SIZE = 1 << 20;
static char* chunk;

// Closes the handle and keeps the thread's last error as it was.
static void CloseKeepingError(HANDLE handle)
{
    DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
}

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

static int CopyChunks(HANDLE in, HANDLE out)
{
    for (;;) {
        if (WorkerStopRequested()) {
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
        bytesCopied += got;
    }
}

int CopyFileInChunks(const char* source, const char* destination)
{
    if (!chunk)
        chunk = static_cast<char*>(VirtualAlloc(nullptr, CHUNK_SIZE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!chunk)
        return 0;
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return 0;
    HANDLE out = CreateFileA(destination, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseKeepingError(in);
        return 0;
    }
    int whole = CopyChunks(in, out);
    DWORD error = whole ? ERROR_SUCCESS : GetLastError();
    FILETIME written;
    if (whole && GetFileTime(in, nullptr, nullptr, &written))
        SetFileTime(out, nullptr, nullptr, &written);
    CloseHandle(in);
    // Closing may write what the system still held back, and fail on a full disk.
    if (!CloseHandle(out) && whole) {
        whole = 0;
        error = GetLastError();
    }
    if (whole)
        return 1;
    DeleteFileA(destination);
    SetLastError(error);
    return 0;
}
