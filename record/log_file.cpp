/*
 * Keeps the install log: it appends lines to it, reads them back, compacts it and totals the sizes
 * of the files it lists. A copy run calls OpenLogForAppending once and then AppendLogLine for each
 * file. Readers go through OpenLogForReading and NextLoggedLine, and CountLogLines, CompactLog and
 * CollectListedFiles are built on that pair. CompactLog reads each line's raw bytes, thins them
 * with CompactLogLines and hands the result to RewriteLog, which builds a ".new" file beside the
 * log and renames it over the log.
 */
#include "record/log_file.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include "base/code_page.h"
#include "base/path_list.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"

// The folder of path, which the check for a link starts from: the log itself is checked.
static int LinkFreeLog(const char* path)
{
    // A path with no backslash leaves slash null and returns 0, and so does a folder too long for
    // FormatText, so OpenLogForReading opens nothing.
    const char* slash = strrchr(path, '\\');
    char folder[PATH_SIZE];
    return slash && FormatText(folder, sizeof folder, "%.*s", static_cast<int>(slash - path), path) &&
           LinkFreeBelow(folder, path);
}

// An abrupt end may have left the last line without its line end.
static void EndLastLine(const char* path)
{
    // OPEN_EXISTING leaves a missing log alone; OpenStreamWithoutLink makes it afterwards.
    ScopedHandle log(OpenWithoutLink(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
    if (!log.Valid())
        return;
    // The '\n' default means an empty log writes nothing: its seek to -1 from the end fails, and
    // so does a failed read.
    char last = '\n';
    DWORD got = 0;
    if (SetFilePointer(log.Get(), -1, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
        ReadFile(log.Get(), &last, 1, &got, nullptr) && got == 1 && last != '\n') {
        // A last byte of '\r' needs only "\n" to become CR LF. Any other byte, as in
        // "...setup.exe", gets "\r\n".
        const char* end = last == '\r' ? "\n" : "\r\n";
        DWORD written;
        WriteFile(log.Get(), end, static_cast<DWORD>(strlen(end)), &written, nullptr);
    }
}

FILE* OpenLogForAppending(const char* path)
{
    // This must come before the "a" stream is opened, so that the first appended line starts on a
    // line of its own.
    EndLastLine(path);
    return OpenStreamWithoutLink(path, "a", OPEN_ALWAYS);
}

int AppendLogLine(FILE* log, const char* path)
{
    if (!log)
        return 1;
    // Each byte of the code page text can take up to three bytes in UTF-8.
    char line[LOG_LINE_SIZE], encoded[3 * sizeof line];
    // A path too long for LOG_LINE_SIZE fails FormatText and returns 0 with nothing written. These
    // lines end in LF alone, while RewriteLog writes CR LF, and ReadLogLine accepts both.
    return FormatText(line, sizeof line, "*%s\n", path) && EncodeUtf8(line, encoded, sizeof encoded) &&
           fputs(encoded, log) >= 0 && fflush(log) == 0;
}

int RewriteLog(const char* path, const PathList* lines)
{
    char newPath[PATH_SIZE];
    // Returns 0 when path plus ".new" does not fit PATH_SIZE.
    if (!FormatText(newPath, sizeof newPath, "%s" NEW_LOG_SUFFIX, path))
        return 0;
    // Made new: whatever lies under that name (a link, say) goes first and is never written through.
    DeleteFileA(newPath);
    // "wb" writes CR LF as given, with no text-mode translation, and CREATE_NEW fails if the name
    // is taken again after the delete.
    FILE* log = OpenStreamWithoutLink(newPath, "wb", CREATE_NEW);
    if (!log)
        return 0;
    int written = 1;
    // After the first failed fputs, written stays 0 and the && skips every later write.
    for (size_t i = 0; i < lines->count; ++i)
        written = written && fputs(PathListAt(lines, i), log) >= 0 && fputs("\r\n", log) >= 0;
    // fclose comes first so it runs even after a failed write, and a failure while flushing on
    // close also counts.
    written = fclose(log) == 0 && written;
    // The finished file replaces the log in one rename. On any failure the ".new" file is deleted
    // and the log stays as it was.
    if (written && MoveFileExA(newPath, path, MOVEFILE_REPLACE_EXISTING))
        return 1;
    DeleteFileA(newPath);
    return 0;
}

void DeleteLog(const char* path)
{
    char newPath[PATH_SIZE];
    // Both deletes ignore their results, so a missing file is no error.
    DeleteFileA(path);
    if (FormatText(newPath, sizeof newPath, "%s" NEW_LOG_SUFFIX, path))
        DeleteFileA(newPath);
}

FILE* OpenLogForReading(const char* path)
{
    return LinkFreeLog(path) ? OpenStreamWithoutLink(path, "rb", OPEN_EXISTING) : nullptr;
}

int NextLoggedLine(FILE* log, LoggedLine* line)
{
    // bytes stays raw for RewriteLog, and text is decoded for comparing paths.
    if (!ReadLogLine(log, line->bytes))
        return 0;
    DecodeFileText(line->bytes, strlen(line->bytes), line->text, sizeof line->text);
    return 1;
}

size_t CountLogLines(const char* path)
{
    // A log that cannot be opened fails Valid(), so the loop never runs and the count is 0.
    ScopedFile log(OpenLogForReading(path));
    LoggedLine line;
    size_t count = 0;
    while (log.Valid() && NextLoggedLine(log.Get(), &line))
        ++count;
    return count;
}

int CompactLog(const char* path, int (*drop)(const char* line, int earlierOnly, void* context), void* context,
               size_t runStart)
{
    PathList lines = {}, compact = {};
    int read = 1;
    {
        // The inner block ends the reading stream before RewriteLog moves the new file over the
        // log.
        ScopedFile log(OpenLogForReading(path));
        LoggedLine line;
        read = log.Valid();
        while (read && NextLoggedLine(log.Get(), &line))
            read = AddToPathList(&lines, line.bytes);
    }
    // A read or heap failure at any step skips the rewrite. Both lists are cleared either way.
    const int rewritten =
        read && CompactLogLines(&lines, drop, context, &compact, runStart) && RewriteLog(path, &compact);
    ClearPathList(&lines);
    ClearPathList(&compact);
    return rewritten;
}

int CollectListedFiles(const char* path, PathList* files)
{
    ScopedFile log(OpenLogForReading(path));
    if (!log.Valid())
        return 0;
    LoggedLine line;
    char full[PATH_SIZE];
    while (NextLoggedLine(log.Get(), &line)) {
        // Only "*" lines are resolved. GetFullPathNameA returns 0 on failure, and the needed size
        // when full is too small, so such lines are passed over.
        DWORD length = line.text[0] == '*' ? GetFullPathNameA(line.text + 1, sizeof full, full, nullptr) : 0;
        // A refused add returns 0 with the paths added so far left in files.
        if (length > 0 && length < sizeof full && !AddToPathList(files, full))
            return 0;
    }
    return 1;
}

static int ComparePaths(const void* a, const void* b)
{
    return _stricmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

unsigned long long ListedBytes(const char* path)
{
    PathList files = {};
    // The result is ignored: an unreadable log yields an empty list and 0 bytes.
    CollectListedFiles(path, &files);
    // Sorted, so that a file listed again (by a repair) is counted once.
    const char** paths = static_cast<const char**>(malloc(files.count * sizeof *paths + 1));
    unsigned long long bytes = 0;
    // paths points into files, so files is cleared only after paths is freed.
    for (size_t i = 0; paths && i < files.count; ++i)
        paths[i] = PathListAt(&files, i);
    if (paths)
        qsort(paths, files.count, sizeof *paths, ComparePaths);
    for (size_t i = 0; paths && i < files.count; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // "C:\a.txt" followed by "c:\A.TXT" is added once. A file that no longer exists fails
        // GetFileAttributesExA and adds nothing.
        if ((i == 0 || _stricmp(paths[i - 1], paths[i]) != 0) &&
            GetFileAttributesExA(paths[i], GetFileExInfoStandard, &data))
            bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    free(paths);
    ClearPathList(&files);
    return bytes;
}
