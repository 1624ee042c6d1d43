/*
 * Checks and seals a pack folder by opening its files through the same helpers the installer uses.
 * CheckPack holds the folder and reads the list and its signature into a Check record. It then
 * checks the setup file, the terms and each content set, marking each listed file it meets with
 * the run's walk mark, so that listed files never met can be reported at the end. Each problem
 * prints one line and adds one to the count. SealPack visits the same files in the same order and
 * hashes each into a line. It creates the list file only after every line is formed, so a failure
 * before that leaves any earlier list as it was.
 */
#include "lvpack/pack_check.h"

#include <windows.h>
#include <io.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/code_page.h"
#include "base/file_hash.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "hosts/copy_plan.h"
#include "record/pack_files.h"
#include "record/pack_seal.h"
#include "record/seal_line.h"
#include "record/seal_list.h"

namespace {

// State shared by the checks of one CheckPack run; seal.sealed stays false unless CheckList read a
// list.
struct Check {
    const char* folder;
    int problems;
    SealList seal;
    // The mark BeginSealWalk returned; MarkWalked stamps it on each entry met, and CheckPack's
    // last loop takes an entry without it as missing.
    unsigned walk;
};

// The one place the count grows, so the returned number matches the printed problem lines;
// CheckList's "not sealed" line is printed directly and not counted.
void Problem(Check* check, const char* inPack, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf("%s: ", inPack);
    vprintf(format, args);
    printf("\n");
    va_end(args);
    ++check->problems;
}

// Joins with a single backslash; inPack may already be "set\name", which gives "folder\set\name".
std::string PathOf(const char* folder, const std::string& inPack)
{
    return std::string(folder) + "\\" + inPack;
}

// The file inPack, opened as the installer opens it: no link, one name.
HANDLE OpenPackFile(const char* folder, const std::string& inPack)
{
    return OpenWithoutLink(PathOf(folder, inPack).c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

// Before Windows 10 1903, and wherever the system's code page for programs that are not
// Unicode is not UTF-8, the installer names files in that code page: a name it cannot
// hold there stops the install.
bool NameFitsLegacyCodePage(const wchar_t* name)
{
    // A name of MAX_PATH UTF-16 units takes at most 4 * MAX_PATH bytes here; a longer result makes
    // WideCharToMultiByte return 0, which counts as not fitting.
    char bytes[4 * MAX_PATH];
    BOOL lost = FALSE;
    const UINT codePage = LegacyCodePage();
    // The API takes neither WC_NO_BEST_FIT_CHARS nor a used-default flag with CP_UTF8. For other
    // code pages, best fit is off, so a character without an exact match sets lost instead of
    // becoming a look-alike.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    return WideCharToMultiByte(codePage, flags, name, -1, bytes, sizeof bytes, nullptr,
                               codePage == CP_UTF8 ? nullptr : &lost) &&
           !lost;
}

// A file the install reads: compared with the list when the pack is sealed.
void CheckAgainstList(Check* check, const std::string& inPack, HANDLE file)
{
    // An unsealed pack has nothing to compare with, and nothing is marked.
    if (!check->seal.sealed)
        return;
    // A null entry means the path is not in the list.
    SealEntry* entry = MarkWalked(&check->seal, check->walk, inPack.c_str());
    unsigned char hash[FILE_HASH_SIZE];
    if (!entry)
        Problem(check, inPack.c_str(), "not listed in " SEAL_LIST_NAME);
    else if (!HashOpenFile(file, hash))
        Problem(check, inPack.c_str(), "cannot be read (error %lu)", GetLastError());
    else if (memcmp(hash, entry->hash, FILE_HASH_SIZE) != 0)
        Problem(check, inPack.c_str(), "differs from its hash in " SEAL_LIST_NAME " (line %u)",
                static_cast<unsigned>(entry->line));
}

// The list and its signature, read as the installer reads them.
void CheckList(Check* check)
{
    size_t size = 0, signatureSize = 0;
    // Kept before the signature read can replace the thread's last error.
    char* bytes = ReadPackFile(check->folder, SEAL_LIST_NAME, MAX_SEAL_TEXT, &size);
    const DWORD error = GetLastError();
    char* signature = ReadPackFile(check->folder, SEAL_SIGNATURE_NAME, MAX_SIGNATURE_SIZE, &signatureSize);
    // Only a broken signature counts as a problem here; an absent one passes.
    if (signature && CheckSealSignature(signature, signatureSize, bytes, size, 0) == SEAL_SIGNATURE_BROKEN)
        Problem(check, SEAL_SIGNATURE_NAME, "does not verify against " SEAL_LIST_NAME ": sign the list again");
    free(signature);
    // No list means an unsealed pack: reported as information, not as a problem.
    if (!bytes) {
        if (error != ERROR_FILE_NOT_FOUND)
            Problem(check, SEAL_LIST_NAME, "cannot be read (error %lu)", error);
        else
            printf("%s: none; the pack is not sealed (lvpack seal writes one)\n", SEAL_LIST_NAME);
        return;
    }
    size_t badLine = 0;
    // A failure that names no line falls through to the sealed test, so it is reported as
    // unreadable text.
    if (!ReadSealText(bytes, size, &check->seal, &badLine) && badLine)
        Problem(check, SEAL_LIST_NAME,
                "line %u is not a file's hash, two blanks and its path in the pack (or names a file listed before)",
                static_cast<unsigned>(badLine));
    else if (!check->seal.sealed)
        Problem(check, SEAL_LIST_NAME, "holds text this system cannot read");
    free(bytes);
    // Taken after the list is read and before any file is checked. When no list was read, walk
    // stays 0, but CheckAgainstList then returns before marking anything.
    check->walk = BeginSealWalk(&check->seal);
}

void CheckSetupFile(Check* check)
{
    // OpenWithoutLink's ERROR_CANT_ACCESS_FILE is reported as a link; any other failure as a
    // missing file.
    ScopedHandle file(OpenPackFile(check->folder, SETUP_FILE_NAME));
    if (!file.Valid()) {
        Problem(check, SETUP_FILE_NAME, GetLastError() == ERROR_CANT_ACCESS_FILE
                                            ? "a link: the installer opens no link"
                                            : "missing: the installer needs it");
        return;
    }
    CheckAgainstList(check, SETUP_FILE_NAME, file.Get());
    // Detach passes the handle to the descriptor, and fclose then closes both.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file.Detach()), 0);
    FILE* stream = descriptor >= 0 ? _fdopen(descriptor, "r") : nullptr;
    if (!stream)
        return;
    SetupValues values;
    ReadSetupValues(stream, &values);
    fclose(stream);
    char problem[1200];
    // The text goes through "%s", so a percent sign in it is printed as it is.
    if (!CheckSetupValues(values, problem, sizeof problem))
        Problem(check, SETUP_FILE_NAME, "%s", problem);
}

void CheckTerms(Check* check)
{
    ScopedHandle file(OpenPackFile(check->folder, TERMS_FILE_NAME));
    // Saved before ScopedHandle's checks can change the last error.
    const DWORD error = GetLastError();
    if (!file.Valid()) {
        // The terms are optional: their absence is a problem only when the list names them.
        if (error == ERROR_CANT_ACCESS_FILE)
            Problem(check, TERMS_FILE_NAME, "a link: the installer opens no link");
        else if (check->seal.sealed && FindSealEntry(&check->seal, TERMS_FILE_NAME))
            Problem(check, TERMS_FILE_NAME, "listed in " SEAL_LIST_NAME " but missing");
        return;
    }
    LARGE_INTEGER size = {};
    // An oversize file is still compared with the list below.
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > TERMS_LIMIT)
        Problem(check, TERMS_FILE_NAME, "%lld bytes: the terms page shows only the first %d", size.QuadPart,
                static_cast<int>(TERMS_LIMIT));
    CheckAgainstList(check, TERMS_FILE_NAME, file.Get());
}

void CheckContentSet(Check* check, const char* set)
{
    const std::string folder = PathOf(check->folder, set);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // A content set that is absent is not a problem.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        Problem(check, set, "a link: the installer copies from no link");
        return;
    }
    wchar_t pattern[MAX_PATH];
    WIN32_FIND_DATAW entry;
    // A path that cannot be converted leaves the search invalid, so the loop does not run.
    ScopedFind search(MultiByteToWideChar(CP_ACP, 0, (folder + "\\*").c_str(), -1, pattern, MAX_PATH)
                          ? FindFirstFileW(pattern, &entry)
                          : INVALID_HANDLE_VALUE);
    while (search.Valid()) {
        char name[PATH_SIZE];
        NameFromWide(entry.cFileName, name, sizeof name);
        const std::string inPack = std::string(set) + "\\" + name;
        // Only the first matching test applies, so each entry gets at most one problem.
        if (entry.cFileName[0] == L'.') {
            // "." and "..", and names the installer passes over.
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            Problem(check, inPack.c_str(), "a link: the installer copies no link");
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Problem(check, inPack.c_str(), "a folder inside a content folder: the installer copies files only");
        } else if (!NameFitsLegacyCodePage(entry.cFileName)) {
            Problem(check, inPack.c_str(), "a name that code page %u cannot hold: installers on systems using it stop",
                    LegacyCodePage());
        } else if (wcscmp(entry.cFileName, L"ix") != 0) {
            ScopedHandle file(OpenPackFile(check->folder, inPack));
            if (!file.Valid())
                Problem(check, inPack.c_str(),
                        GetLastError() == ERROR_CANT_ACCESS_FILE ? "a second name of another file (a link)"
                                                                 : "cannot be read (error %lu)",
                        GetLastError());
            else
                CheckAgainstList(check, inPack, file.Get());
        }
        // Any FindNextFileW failure, including no more files, ends the search.
        if (!FindNextFileW(search.Get(), &entry))
            break;
    }
}

}  // namespace

int CheckPack(const char* folder)
{
    // Count zero, list empty and not sealed, walk 0, until CheckList fills them.
    Check check = {folder, 0, {}, 0};
    FolderHold hold;
    // A folder that cannot be held ends the check with this single problem.
    if (!hold.Hold(folder, folder)) {
        Problem(&check, folder, GetLastError() == ERROR_CANT_ACCESS_FILE ? "a link" : "no folder that can be opened");
        return check.problems;
    }
    // The list is read first, so the walk mark exists before files are marked.
    CheckList(&check);
    CheckSetupFile(&check);
    CheckTerms(&check);
    for (const char* set : CONTENT_SETS)
        CheckContentSet(&check, set);
    // Listed files of the content folders that are not there.
    for (size_t i = 0; i < check.seal.count; ++i) {
        const SealEntry& entry = check.seal.entries[i];
        for (const char* set : CONTENT_SETS) {
            const size_t length = strlen(set);
            // Only entries directly inside a content set: with a set "fx", "fx\a.bin" is tested,
            // while "fx\sub\a.bin" and the setup file are not. The prefix is compared without
            // case.
            if (entry.walk != check.walk && _strnicmp(entry.path, set, length) == 0 && entry.path[length] == '\\' &&
                !strchr(entry.path + length + 1, '\\'))
                Problem(&check, entry.path, "listed in " SEAL_LIST_NAME " but missing");
        }
    }
    FreeSealList(&check.seal);
    return check.problems;
}

namespace {

// Adds the line of inPack to list. Returns 0 after telling why it cannot.
bool AddLine(const char* folder, const std::string& inPack, std::string* list)
{
    ScopedHandle file(OpenPackFile(folder, inPack));
    unsigned char hash[FILE_HASH_SIZE];
    char line[3 * PATH_SIZE], utf8[3 * PATH_SIZE];
    if (!file.Valid() || !HashOpenFile(file.Get(), hash)) {
        fprintf(stderr, "%s: %s\n", inPack.c_str(),
                GetLastError() == ERROR_CANT_ACCESS_FILE ? "a link" : "cannot be read");
        return false;
    }
    if (!FormatSealLine(hash, inPack.c_str(), line, sizeof line) || !EncodeUtf8(line, utf8, sizeof utf8))
        return false;
    *list += std::string(utf8) + "\n";
    return true;
}

}  // namespace

int SealPack(const char* folder)
{
    FolderHold hold;
    std::string list;
    int files = 0;
    // The setup file is required and comes first; either failure ends the seal with the same
    // message.
    if (!hold.Hold(folder, folder) || !AddLine(folder, SETUP_FILE_NAME, &list)) {
        fprintf(stderr, "%s: no pack folder with a setup file\n", folder);
        return 0;
    }
    ++files;
    const std::string terms = PathOf(folder, TERMS_FILE_NAME);
    // The terms get a line only when the file exists.
    if (GetFileAttributesA(terms.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (!AddLine(folder, TERMS_FILE_NAME, &list))
            return 0;
        ++files;
    }
    for (const char* set : CONTENT_SETS) {
        WIN32_FIND_DATAW entry;
        wchar_t pattern[MAX_PATH];
        ScopedFind search(MultiByteToWideChar(CP_ACP, 0, (PathOf(folder, set) + "\\*").c_str(), -1, pattern, MAX_PATH)
                              ? FindFirstFileW(pattern, &entry)
                              : INVALID_HANDLE_VALUE);
        while (search.Valid()) {
            char name[PATH_SIZE];
            // A name this system cannot hold stops the seal instead of being left out of the list.
            if (!NameFromWide(entry.cFileName, name, sizeof name)) {
                fprintf(stderr, "%s\\%s: a name this system cannot hold\n", set, name);
                return 0;
            }
            // The installer reads neither the names it passes over nor an item file.
            if (entry.cFileName[0] != L'.' && wcscmp(entry.cFileName, L"ix") != 0) {
                // Folders and links stop the seal rather than being skipped, so the list never
                // describes a pack that the check would reject.
                if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
                    fprintf(stderr, "%s\\%s: not a file the installer copies (lvpack check tells more)\n", set,
                            name);
                    return 0;
                }
                if (!AddLine(folder, std::string(set) + "\\" + name, &list))
                    return 0;
                ++files;
            }
            if (!FindNextFileW(search.Get(), &entry))
                break;
        }
    }
    // CREATE_ALWAYS replaces any earlier list, and only after every line is formed.
    FILE* out = OpenStreamWithoutLink(PathOf(folder, SEAL_LIST_NAME).c_str(), "wb", CREATE_ALWAYS);
    const bool written = out && fwrite(list.data(), 1, list.size(), out) == list.size();
    // A close that fails returns 0 without a message.
    if (out && fclose(out) != 0)
        return 0;
    if (!written) {
        fprintf(stderr, "%s: cannot be written\n", SEAL_LIST_NAME);
        return 0;
    }
    printf("%s: %d files listed.\n", SEAL_LIST_NAME, files);
    // An existing signature covers the list as it was before this write.
    if (GetFileAttributesA(PathOf(folder, SEAL_SIGNATURE_NAME).c_str()) != INVALID_FILE_ATTRIBUTES)
        printf("%s: signs the list as it was: sign %s again.\n", SEAL_SIGNATURE_NAME, SEAL_LIST_NAME);
    return 1;
}
