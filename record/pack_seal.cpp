/*
 * Reads the pack's seal list and its detached signature, checks that signature and its signer, and
 * then checks each pack file's hash against the list. OpenPackSeal drives the opening:
 * ReadPackFile loads both files under size limits, CheckSealSignature verifies the signature over
 * the list bytes and compares its signer with the running program's, and ReadSealText parses the
 * list. CheckSealedFile is then called for each file with the list OpenPackSeal filled. A pack
 * that holds neither file is accepted unchecked.
 */
#include "record/pack_seal.h"

#include <wincrypt.h>
#include <stdlib.h>
#include <string.h>

#include "base/code_page.h"
#include "base/failure.h"
#include "base/file_hash.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/trace.h"
#include "record/seal_list.h"

char* ReadPackFile(const char* folder, const char* name, size_t limit, size_t* size)
{
    char path[PATH_SIZE];
    *size = 0;
    // The joined path must pass LinkFreeBelow from folder down before it is opened.
    if (!FormatText(path, sizeof path, "%s\\%s", folder, name) || !LinkFreeBelow(folder, path))
        return nullptr;
    ScopedHandle file(OpenWithoutLink(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    LARGE_INTEGER length = {};
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &length))
        return nullptr;
    // The size is checked before allocating: a file longer than limit is refused with
    // ERROR_FILE_TOO_LARGE.
    if (static_cast<unsigned long long>(length.QuadPart) > limit) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return nullptr;
    }
    // The extra byte holds the NUL written below, so the bytes can be read as text, and it keeps
    // an empty file's allocation nonzero.
    char* bytes = static_cast<char*>(malloc(static_cast<size_t>(length.QuadPart) + 1));
    DWORD got = 0;
    // A short read counts as a failure, and ERROR_READ_FAULT replaces whatever ReadFile set.
    if (!bytes || !ReadFile(file.Get(), bytes, static_cast<DWORD>(length.QuadPart), &got, nullptr) ||
        got != length.QuadPart) {
        free(bytes);
        SetLastError(ERROR_READ_FAULT);
        return nullptr;
    }
    bytes[got] = '\0';
    *size = got;
    return bytes;
}

int ReadSealText(const char* bytes, size_t size, SealList* list, size_t* badLine)
{
    *badLine = 0;
    // Decoding can turn each byte into up to three, plus the NUL. For 100 bytes that is 301.
    char* text = static_cast<char*>(malloc(3 * size + 1));
    const int read = text && DecodeFileText(bytes, size, text, 3 * size + 1) &&
                     ReadSealList(text, strlen(text), list, badLine);
    free(text);
    return read;
}

// The issuer and serial number that name a certificate: 1 when both are the same.
static int SameCertificate(const CERT_INFO& a, const CERT_INFO& b)
{
    // The lengths are compared first, so each memcmp reads equal-sized blobs.
    return a.Issuer.cbData == b.Issuer.cbData && a.SerialNumber.cbData == b.SerialNumber.cbData &&
           memcmp(a.Issuer.pbData, b.Issuer.pbData, a.Issuer.cbData) == 0 &&
           memcmp(a.SerialNumber.pbData, b.SerialNumber.pbData, a.SerialNumber.cbData) == 0;
}

SealSignature CheckSealSignature(const char* signature, size_t signatureSize, const char* list, size_t listSize,
                                 int againstProgram)
{
    // crypt32 is no library Windows always loads from its own folder: it is loaded so.
    HMODULE crypt32 = LoadSystemLibrary("crypt32.dll");
    // All five functions are looked up, and a missing one is handled like a broken signature.
    auto verifyDetached = LibraryFunction<decltype(&CryptVerifyDetachedMessageSignature)>(
        crypt32, "CryptVerifyDetachedMessageSignature");
    auto queryObject = LibraryFunction<decltype(&CryptQueryObject)>(crypt32, "CryptQueryObject");
    auto messageParameter = LibraryFunction<decltype(&CryptMsgGetParam)>(crypt32, "CryptMsgGetParam");
    auto closeMessage = LibraryFunction<decltype(&CryptMsgClose)>(crypt32, "CryptMsgClose");
    auto freeCertificate =
        LibraryFunction<decltype(&CertFreeCertificateContext)>(crypt32, "CertFreeCertificateContext");
    CRYPT_VERIFY_MESSAGE_PARA para = {};
    para.cbSize = sizeof para;
    para.dwMsgAndCertEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
    const BYTE* parts[] = {reinterpret_cast<const BYTE*>(list)};
    DWORD partSizes[] = {static_cast<DWORD>(listSize)};
    // The list bytes form the single detached part. signer receives the signing certificate, which
    // is freed before returning.
    PCCERT_CONTEXT signer = nullptr;
    // Whether Windows trusts the signer is asked by the elevation prompt, of the program.
    if (!crypt32 || !verifyDetached || !queryObject || !messageParameter || !closeMessage || !freeCertificate ||
        !verifyDetached(&para, 0, reinterpret_cast<const BYTE*>(signature), static_cast<DWORD>(signatureSize), 1,
                        parts, partSizes, &signer))
        return SEAL_SIGNATURE_BROKEN;
    // The program's own signer: the certificate its signature names (none: it is not signed).
    wchar_t path[MAX_PATH + 1];
    HCRYPTMSG message = nullptr;
    // Its issuer and serial number come after the record: room for long ones.
    alignas(CERT_INFO) static BYTE ownSigner[8192];
    const CERT_INFO* own = reinterpret_cast<const CERT_INFO*>(ownSigner);
    // size is in and out for CryptMsgGetParam, which writes the CERT_INFO followed by the blobs it
    // points to.
    DWORD size = sizeof ownSigner;
    // This stays the result when againstProgram is 0 or the program's own signature cannot be
    // read.
    SealSignature found = SEAL_SIGNED_ALONE;
    // A truncated module path returns more than MAX_PATH, because the buffer holds MAX_PATH + 1,
    // so only a whole path is queried.
    if (againstProgram && GetModuleFileNameW(nullptr, path, MAX_PATH + 1) <= MAX_PATH &&
        queryObject(CERT_QUERY_OBJECT_FILE, path, CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                    CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, nullptr, &message, nullptr)) {
        // A parameter that cannot be fetched, or a different issuer or serial number, gives
        // SEAL_OTHER_SIGNER.
        found = messageParameter(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, ownSigner, &size) &&
                        SameCertificate(*own, *signer->pCertInfo)
                    ? SEAL_SIGNED
                    : SEAL_OTHER_SIGNER;
        closeMessage(message);
    }
    freeCertificate(signer);
    return found;
}

int OpenPackSeal(const char* folder, SealList* list, Failure* failure)
{
    // The list is cleared first, so a failed open leaves it empty.
    FreeSealList(list);
    size_t size = 0, signatureSize = 0;
    char* bytes = ReadPackFile(folder, SEAL_LIST_NAME, MAX_SEAL_TEXT, &size);
    // The error is taken before the signature read can overwrite GetLastError. When the list was
    // read, any later failure is reported as ERROR_INVALID_DATA.
    const DWORD error = bytes ? ERROR_INVALID_DATA : GetLastError();
    char* signature = ReadPackFile(folder, SEAL_SIGNATURE_NAME, MAX_SIGNATURE_SIZE, &signatureSize);
    const SealSignature signer =
        signature ? CheckSealSignature(signature, signatureSize, bytes, size, 1) : SEAL_UNSIGNED;
    free(signature);
    // Only a list that is absent as "not found" and has no signature passes unchecked. A signature
    // without its list, or a list unreadable for another reason, fails.
    if (!bytes && signer == SEAL_UNSIGNED && error == ERROR_FILE_NOT_FOUND) {
        Trace("No " SEAL_LIST_NAME ": the pack's files are not checked");
        return 1;
    }
    size_t badLine = 0;
    const int read = bytes && ReadSealText(bytes, size, list, &badLine);
    free(bytes);
    Trace("Pack sealed: %u files; line %u bad; signature %d", static_cast<unsigned>(list->count),
          static_cast<unsigned>(badLine), signer);
    // Acceptance rests on the order of SealSignature's values: only those before
    // SEAL_SIGNATURE_BROKEN pass, and only with a parsed list.
    if (read && signer < SEAL_SIGNATURE_BROKEN)
        return 1;
    FreeSealList(list);
    // A foreign signer gets its own message. Every other failure names the list as damaged, with
    // the error from above.
    if (signer == SEAL_OTHER_SIGNER)
        return Fail(failure, ERROR_INVALID_DATA, 0, TEXT_SEAL_NOT_PUBLISHERS);
    return Fail(failure, error, 0, TEXT_FILE_DAMAGED, folder, SEAL_LIST_NAME);
}

int CheckSealedFile(const SealList* list, const char* folder, const char* name, HANDLE file, Failure* failure)
{
    // A list that is not sealed passes every file without hashing.
    const SealEntry* entry = list->sealed ? FindSealEntry(list, name) : nullptr;
    unsigned char hash[FILE_HASH_SIZE];
    // A name missing from the list fails, as do a failed hash and a mismatch. The open handle
    // itself is hashed, so what is checked is what the caller has opened.
    if (!list->sealed || (entry && HashOpenFile(file, hash) && memcmp(hash, entry->hash, FILE_HASH_SIZE) == 0))
        return 1;
    return Fail(failure, ERROR_INVALID_DATA, 0, TEXT_FILE_DAMAGED, folder, name);
}
