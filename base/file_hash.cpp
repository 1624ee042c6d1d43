#include "base/file_hash.h"

#include <wincrypt.h>

// The provider, acquired at the first hash and kept. That is made on the program's main
// thread (a sealed pack's setup file), before any other thread hashes.
static HCRYPTPROV provider;

int StartHash(FileHash* hash)
{
    DropHash(hash);
    HCRYPTHASH made = 0;
    if ((!provider && !CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) ||
        !CryptCreateHash(provider, CALG_SHA_256, 0, 0, &made))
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

int HashOpenFile(HANDLE file, unsigned char* out)
{
    // Small files (a setup file, terms), read on one thread.
    static char piece[16 * 1024];
    FileHash hash = {};
    const LARGE_INTEGER start = {};
    int done = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && StartHash(&hash);
    for (DWORD got = 1; done && got;)
        done = ReadFile(file, piece, sizeof piece, &got, nullptr) && AddToHash(&hash, piece, got);
    done = done && FinishHash(&hash, out) && SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
    DropHash(&hash);
    return done;
}
