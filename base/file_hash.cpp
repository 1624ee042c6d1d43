#include "base/file_hash.h"

#include <wincrypt.h>

// The provider, acquired at the first hash and kept: any thread may be the first.
static HCRYPTPROV Provider()
{
    static volatile LONG_PTR provider;
    if (!provider) {
        HCRYPTPROV acquired = 0;
        if (!CryptAcquireContextA(&acquired, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
            return 0;
        if (InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&provider),
                                              reinterpret_cast<void*>(acquired), nullptr))
            CryptReleaseContext(acquired, 0);
    }
    return static_cast<HCRYPTPROV>(provider);
}

int StartHash(FileHash* hash)
{
    DropHash(hash);
    HCRYPTHASH made = 0;
    const HCRYPTPROV provider = Provider();
    if (!provider || !CryptCreateHash(provider, CALG_SHA_256, 0, 0, &made))
        return 0;
    hash->handle = made;
    return 1;
}

int AddToHash(FileHash* hash, const void* bytes, DWORD count)
{
    return hash->handle && CryptHashData(hash->handle, static_cast<const BYTE*>(bytes), count, 0);
}

int FinishHash(FileHash* hash, unsigned char* out)
{
    DWORD size = FILE_HASH_SIZE;
    const int done = hash->handle && CryptGetHashParam(hash->handle, HP_HASHVAL, out, &size, 0) &&
                     size == FILE_HASH_SIZE;
    DropHash(hash);
    return done;
}

void DropHash(FileHash* hash)
{
    if (hash->handle)
        CryptDestroyHash(hash->handle);
    hash->handle = 0;
}

int HashOpenFile(HANDLE file, unsigned char* out, unsigned long long* size)
{
    static const DWORD PIECE = 64 * 1024;
    char* piece = static_cast<char*>(VirtualAlloc(nullptr, PIECE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    FileHash hash = {};
    const LARGE_INTEGER start = {};
    int done = piece && SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && StartHash(&hash);
    *size = 0;
    for (DWORD got = 1; done && got;) {
        done = ReadFile(file, piece, PIECE, &got, nullptr) && AddToHash(&hash, piece, got);
        *size += got;
    }
    done = done && FinishHash(&hash, out) && SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
    DropHash(&hash);
    if (piece)
        VirtualFree(piece, 0, MEM_RELEASE);
    return done;
}
