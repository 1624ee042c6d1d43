#include "app/command_line.h"

#include <string.h>

#include "base/text.h"

// Copies the next word of *text into word (cut to size) and moves *text past it.
// Returns 0 when no word is left.
static int NextWord(const char** text, char* word, size_t size, int* cut)
{
    const char* p = *text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return 0;
    size_t used = 0;
    int quoted = 0;
    *cut = 0;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (used + 1 < size)
            word[used++] = *p;
        else
            *cut = 1;
    }
    word[used] = '\0';
    *text = p;
    return 1;
}

// 1 when word (after its "/" or "-") is name, ASCII case ignored.
static int IsSwitch(const char* word, const char* name)
{
    return (word[0] == '/' || word[0] == '-') && EqualsIgnoringAsciiCase(word + 1, name);
}

const char* SkipProgramName(const char* commandLine)
{
    const char* p = commandLine;
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) {
        }
        if (*p == '"')
            ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

int ParseCommandLine(const char* arguments, CommandLine* out)
{
    memset(out, 0, sizeof *out);
    char word[1024];
    int cut = 0, understood = 1;
    // Every word is read: a silent run must know it is one whatever comes before /S.
    while (NextWord(&arguments, word, sizeof word, &cut)) {
        if (IsSwitch(word, "s") || IsSwitch(word, "quiet")) {
            out->silent = 1;
            continue;
        }
        if (IsSwitch(word, "closeapplications")) {
            out->closeApplications = 1;
            continue;
        }
        if (IsSwitch(word, "passive")) {
            out->passive = 1;
            continue;
        }
        if (IsSwitch(word, "?") || IsSwitch(word, "help")) {
            out->help = 1;
            continue;
        }
        char name[5];
        CopyText(name, sizeof name, word);
        if (IsSwitch(name, "log") && word[4] == '=') {
            if (word[5] != '\0' && !cut && CopyText(out->logPath, sizeof out->logPath, word + 5))
                continue;
            out->logPath[0] = '\0';  // a cut path would name another file
        }
        if (understood)
            CopyText(out->badSwitch, sizeof out->badSwitch, word);
        understood = 0;
    }
    return understood;
}
