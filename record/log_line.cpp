#include "record/log_line.h"

#include <stdlib.h>
#include <string.h>

#include "base/path_list.h"
#include "base/text.h"

int ReadLogLine(FILE* log, char* line)
{
    size_t length = 0;
    int passOver = 0;  // too long, or holding a NUL: nothing this program wrote
    for (int c; (c = getc(log)) != EOF;) {  // an int: the byte 0xFF is a character, not the end
        if (c != '\n') {
            if (c == '\0' || length + 1 >= LOG_LINE_SIZE)
                passOver = 1;  // the rest of this line is passed over with it
            else
                line[length++] = static_cast<char>(c);
            continue;
        }
        if (!passOver) {
            if (length > 0 && line[length - 1] == '\r')
                --length;
            line[length] = '\0';
            return 1;
        }
        length = 0;
        passOver = 0;
    }
    line[0] = '\0';
    return 0;
}

static int IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "\\?\", "\\.\", "\\server\share" and the NT prefix "\??\" all bypass the
// ordinary drive paths; none of them is ever written by the installer.
static int NamesDeviceOrNetworkPath(const char* path)
{
    if (IsSeparator(path[0]) && IsSeparator(path[1]))
        return 1;
    return IsSeparator(path[0]) && path[1] == '?' && path[2] == '?' && IsSeparator(path[3]);
}

// A segment of dots (and blanks, which Windows trims) with two dots or more can
// climb out of the folder it is joined to.
static int ClimbsOut(const char* path)
{
    const char* segment = path;
    for (const char* p = path;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            int dots = 0, other = 0;
            for (const char* q = segment; q < p; ++q) {
                if (*q == '.')
                    ++dots;
                else if (*q != ' ')
                    other = 1;
            }
            if (dots >= 2 && !other)
                return 1;
            if (*p == '\0')
                return 0;
            segment = p + 1;
        }
    }
}

// The device names Windows still opens in any folder, whatever extension follows.
static int IsDeviceName(const char* name, size_t length)
{
    static const char* const devices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    // The name before its first point, without the blanks Windows ignores.
    size_t end = 0;
    while (end < length && name[end] != '.')
        ++end;
    while (end > 0 && name[end - 1] == ' ')
        --end;
    char base[8];
    if (end == 0 || end >= sizeof base)
        return 0;
    for (size_t i = 0; i < end; ++i)
        base[i] = LowerAscii(name[i]);
    base[end] = '\0';
    for (const char* device : devices) {
        if (strcmp(base, device) == 0)
            return 1;
    }
    return end == 4 && (strncmp(base, "com", 3) == 0 || strncmp(base, "lpt", 3) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

int NamesDosDevice(const char* path)
{
    const char* segment = path;
    for (const char* p = path;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            if (IsDeviceName(segment, static_cast<size_t>(p - segment)))
                return 1;
            if (*p == '\0')
                return 0;
            segment = p + 1;
        }
    }
}

// Length of a segment without the trailing dots and blanks that Windows drops; "." and
// ".." keep theirs.
static size_t TrimmedLength(const char* segment, size_t length)
{
    size_t dots = 0;
    while (dots < length && segment[dots] == '.')
        ++dots;
    if (dots == length)
        return length;
    while (length > 0 && (segment[length - 1] == '.' || segment[length - 1] == ' '))
        --length;
    return length;
}

// Compares two paths segment by segment, each trimmed, ignoring ASCII case and any
// separators at the end. aLength limits a.
static int SamePath(const char* a, size_t aLength, const char* b)
{
    size_t i = 0, j = 0;
    const size_t bLength = strlen(b);
    for (;;) {
        while (i < aLength && IsSeparator(a[i]) && (i + 1 == aLength || IsSeparator(a[i + 1])))
            ++i;  // separators at the end, or doubled
        while (j < bLength && IsSeparator(b[j]) && (j + 1 == bLength || IsSeparator(b[j + 1])))
            ++j;
        if (i == aLength || j == bLength)
            return i == aLength && j == bLength;
        if (IsSeparator(a[i]) != IsSeparator(b[j]))
            return 0;
        if (IsSeparator(a[i])) {
            ++i;
            ++j;
            continue;
        }
        size_t aEnd = i, bEnd = j;
        while (aEnd < aLength && !IsSeparator(a[aEnd]))
            ++aEnd;
        while (bEnd < bLength && !IsSeparator(b[bEnd]))
            ++bEnd;
        size_t aSegment = TrimmedLength(a + i, aEnd - i), bSegment = TrimmedLength(b + j, bEnd - j);
        if (aSegment != bSegment)
            return 0;
        for (size_t k = 0; k < aSegment; ++k) {
            if (LowerAscii(a[i + k]) != LowerAscii(b[j + k]))
                return 0;
        }
        i = aEnd;
        j = bEnd;
    }
}

int ParentFolderIs(const char* fullPath, const char* folder)
{
    size_t end = strlen(fullPath);
    while (end > 0 && IsSeparator(fullPath[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !IsSeparator(fullPath[start - 1]))
        --start;
    // The last segment must name an entry: not empty once trimmed, not dots alone.
    const char* name = fullPath + start;
    size_t dots = 0;
    while (dots < end - start && name[dots] == '.')
        ++dots;
    if (start == 0 || dots == end - start || TrimmedLength(name, end - start) == 0)
        return 0;
    return folder[0] != '\0' && SamePath(fullPath, start, folder);
}

int SameFullPath(const char* a, const char* b)
{
    return a[0] != '\0' && b[0] != '\0' && SamePath(a, strlen(a), b);
}

static int HasColon(const char* text)
{
    for (; *text; ++text) {
        if (*text == ':')
            return 1;
    }
    return 0;
}

int InstallLogLinePath(const char* line, const char* folder, char* out, size_t size)
{
    if (size == 0)
        return 0;
    out[0] = '\0';
    if (NamesDosDevice(line[0] == '*' ? line + 1 : line))
        return 0;
    if (line[0] == '*') {
        if (line[1] == '\0' || NamesDeviceOrNetworkPath(line + 1))
            return 0;
        if (!CopyText(out, size, line + 1)) {
            out[0] = '\0';
            return 0;
        }
        return 1;
    }
    if (IsSeparator(line[0]) || HasColon(line) || ClimbsOut(line))
        return 0;
    // A cut path could name another file: pass it over rather than act on it.
    if (!FormatText(out, size, "%s\\%s", folder, line)) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

namespace {
struct NumberedLine {
    const char* text;
    size_t number;
};
}  // namespace

static int AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// By text, ASCII case ignored, then by place: the first of equal lines comes first.
static int CompareNumberedLines(const void* a, const void* b)
{
    const NumberedLine& x = *static_cast<const NumberedLine*>(a);
    const NumberedLine& y = *static_cast<const NumberedLine*>(b);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(x.text);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(y.text);
    while (*s && AsciiLower(*s) == AsciiLower(*t))
        ++s, ++t;
    if (AsciiLower(*s) != AsciiLower(*t))
        return AsciiLower(*s) - AsciiLower(*t);
    return x.number < y.number ? -1 : x.number > y.number;
}

enum { REPEATED = 1, WRITTEN_AGAIN = 2 };

int CompactLogLines(const PathList* lines, int (*drop)(const char* line, int earlierOnly, void* context),
                    void* context, PathList* out, size_t runStart)
{
    const size_t count = lines->count;
    NumberedLine* sorted = static_cast<NumberedLine*>(malloc(count * sizeof *sorted + 1));
    unsigned char* mark = static_cast<unsigned char*>(calloc(count + 1, 1));
    int added = sorted && mark;
    for (size_t i = 0; added && i < count; ++i)
        sorted[i] = NumberedLine{PathListAt(lines, i), i};
    if (added)
        qsort(sorted, count, sizeof *sorted, CompareNumberedLines);
    // Equal lines lie together, the first first: the others are repeats, and one at or
    // past runStart means this run wrote the first's file again.
    for (size_t i = 1, first = 0; added && i < count; ++i) {
        if (sorted[i].text[0] != '*' || !EqualsIgnoringAsciiCase(sorted[i - 1].text, sorted[i].text)) {
            first = i;
            continue;
        }
        mark[sorted[i].number] = REPEATED;
        if (sorted[i].number >= runStart)
            mark[sorted[first].number] |= WRITTEN_AGAIN;
    }
    for (size_t i = 0; added && i < count; ++i) {
        const char* line = PathListAt(lines, i);
        const int earlierOnly = line[0] == '*' && i < runStart && !(mark[i] & WRITTEN_AGAIN);
        if (!(mark[i] & REPEATED) && !(drop && drop(line, earlierOnly, context)))
            added = AddToPathList(out, line);
    }
    free(sorted);
    free(mark);
    return added;
}
