#include "engine/log_line.h"

#include "app/text.h"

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

static int HasColon(const char* text)
{
    for (; *text; ++text) {
        if (*text == ':')
            return 1;
    }
    return 0;
}

int InstallLogLinePath(const char* line, const char* installFolder, char* out, size_t size)
{
    if (size == 0)
        return 0;
    out[0] = '\0';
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
    if (!FormatText(out, size, "%s\\%s", installFolder, line)) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}
