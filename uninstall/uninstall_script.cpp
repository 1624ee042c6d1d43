#include "uninstall/uninstall_script.h"

#include <windows.h>
#include <stdio.h>

#include "base/failure.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "record/install_record.h"
#include "uninstall/script_text.h"

// The fixed middle of the script: the box of text and the note (66 characters
// between the brackets of each box line).
static const char* const SCRIPT_BOX_LINES[] = {
    "cls\n",
    "echo [==================================================================]\n",
    "echo [                                                                  ]\n",
    "echo [               Program successfully uninstalled                   ]\n",
    "echo [                                                                  ]\n",
    "echo [             Even though the process is complete,                 ]\n",
    "echo [          Windows sometimes leaves this window open               ]\n",
    "echo [                                                                  ]\n",
    "echo [          You can close this window by pressing ALT+F4            ]\n",
    "echo [                                                                  ]\n",
    "echo [==================================================================]\n",
    "echo (Note: The following errors are normal in this window.)\n",
};

// The short form of path (or path itself when it has none: it is gone, or its short
// form does not fit) in shortPath. Returns 1 when it was the short form.
static int ShortFormOf(const char* path, char* shortPath, size_t size)
{
    DWORD length = GetShortPathNameA(path, shortPath, static_cast<DWORD>(size));
    if (length > 0 && length < size)
        return 1;
    CopyText(shortPath, size, path);
    return 0;
}

// cmd reads a batch file in the console's code page, which need not be this program's:
// a path with a character beyond ASCII (one without a short form, or whose short form
// keeps it) reaches the script in an environment variable instead, which cmd takes as
// the system keeps it. Otherwise the path as FormatScriptPath writes it, or, inside
// quotes of the line's own, as DoubleScriptPercents does.
static void ScriptArgument(char* out, const char* path, int quote, int insideQuotes, const char* variable)
{
    const char* c = path;
    while (*c && static_cast<unsigned char>(*c) < 0x80)
        ++c;
    if (*c && SetEnvironmentVariableA(variable, path))
        FormatText(out, SCRIPT_ARGUMENT_SIZE, insideQuotes ? "%%%s%%" : "\"%%%s%%\"", variable);
    else if (insideQuotes)
        DoubleScriptPercents(out, SCRIPT_ARGUMENT_SIZE, path);
    else
        FormatScriptPath(out, SCRIPT_ARGUMENT_SIZE, path, quote);
}

// One line: prefix, argument, suffix. Arguments are never cut (SCRIPT_ARGUMENT_SIZE).
// Returns 0 when a write failed.
static int WriteScriptLine(FILE* script, const char* prefix, const char* argument, const char* suffix)
{
    return fputs(prefix, script) >= 0 && fputs(argument, script) >= 0 && fputs(suffix, script) >= 0;
}

static int WriteScriptLines(FILE* script, const char* uninstaller, const char* windowsFolder, const char* folder,
                            const char* scriptPath)
{
    int written = fputs("@echo off\n:aa\n", script) >= 0 && WriteScriptLine(script, "del ", uninstaller, "\n") &&
                  WriteScriptLine(script, "if exist ", uninstaller, " goto aa\n") &&
                  WriteScriptLine(script, "cd ", windowsFolder, " > nul\n");
    for (const char* line : SCRIPT_BOX_LINES)
        written = written && fputs(line, script) >= 0;
    return written && WriteScriptLine(script, "rmdir \"", folder, "\" > nul\n") &&
           WriteScriptLine(script, "del ", scriptPath, " > nul\n\n");
}

int WriteUninstallScript(const char* scriptPath, const char* uninstaller, const char* folder,
                         const char* windowsFolder, Failure* failure)
{
    char shortUninstaller[1024], shortFolder[1024];
    int isShort = ShortFormOf(uninstaller, shortUninstaller, sizeof shortUninstaller);
    ShortFormOf(folder, shortFolder, sizeof shortFolder);
    // No quoting helps a path with a quote or a line end in it.
    const char* const paths[] = {shortUninstaller, shortFolder, windowsFolder, scriptPath};
    for (const char* path : paths) {
        if (UnfitForScript(path)) {
            Trace("No script: a path cannot be written into it");
            return 3;
        }
    }
    // A long path standing in for its short form is always quoted.
    char uninstallerArgument[SCRIPT_ARGUMENT_SIZE];
    ScriptArgument(uninstallerArgument, shortUninstaller, !isShort, 0, "LVFX_UNINSTALLER");
    // The "rmdir" line has its own quotes: only "%" needs doubling inside them.
    char folderArgument[SCRIPT_ARGUMENT_SIZE];
    ScriptArgument(folderArgument, shortFolder, 0, 1, "LVFX_FOLDER");
    char windowsArgument[SCRIPT_ARGUMENT_SIZE];
    ScriptArgument(windowsArgument, windowsFolder, 0, 0, "LVFX_WINDOWS");
    char scriptArgument[SCRIPT_ARGUMENT_SIZE];
    ScriptArgument(scriptArgument, scriptPath, 0, 0, "LVFX_SCRIPT");

    // Made new, under a name of this run's own: never another run's script, nor a link.
    FILE* script = OpenStreamWithoutLink(scriptPath, "w", CREATE_NEW);
    if (!script) {
        Fail(failure, GetLastError(), 1, "Could not open uninstall file for writing");
        return 3;
    }
    int written = WriteScriptLines(script, uninstallerArgument, windowsArgument, folderArgument, scriptArgument);
    if (fclose(script) != 0 || !written) {
        // A cut script could stop anywhere, in its loop too: it is never started.
        DeleteFileA(scriptPath);
        Fail(failure, GetLastError(), 1, "Could not write uninstall file");
        return 3;
    }
    return 1;
}

// Where the script finds the running program after its end: already in the entry's
// folder, or moved there now (a running program may be renamed on its own volume), so
// that the script never acts on a path a user can shape. 0 when it must stay where it is.
static int PutProgramWhereOnlyAdministratorsWrite(const InstallRecord& record, char* uninstaller, size_t size)
{
    if (record.fromEntryFolder)
        return CopyText(uninstaller, size, record.ownPath);
    FolderHold entryFolder;
    if (!record.entryFolder[0] || !entryFolder.Make(record.programFiles, record.entryFolder, 0) ||
        !RandomNameIn(record.entryFolder, "~lvfx", ".exe", uninstaller, size) ||
        !MoveFileExA(record.ownPath, uninstaller, 0)) {
        TraceError("The uninstaller stays where it is: it could not be moved where only administrators write",
                   GetLastError());
        // The entry's folder, made for it, goes again when nothing else is in it.
        entryFolder.Release();
        if (record.entryFolder[0])
            RemoveDirectoryA(record.entryFolder);
        return 0;
    }
    // Copied from a read-only medium, it could never be deleted: the script would loop on.
    DWORD attributes = GetFileAttributesA(uninstaller);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA(uninstaller, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
    }
    return 1;
}

int RemoveRunningProgram(const InstallRecord& record, Failure* failure)
{
    char uninstaller[PATH_SIZE];
    if (!PutProgramWhereOnlyAdministratorsWrite(record, uninstaller, sizeof uninstaller))
        return 3;
    char windowsFolder[PATH_SIZE], system[PATH_SIZE], scriptPath[PATH_SIZE] = "";
    UINT length = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    UINT systemLength = GetSystemDirectoryA(system, sizeof system);
    // Without the Windows folder, or with a cut path, no script can be made: the error box.
    if (length == 0 || length >= sizeof windowsFolder || systemLength == 0 || systemLength >= sizeof system ||
        !RandomNameIn(windowsFolder, "unlvfx-", ".bat", scriptPath, sizeof scriptPath))
        windowsFolder[0] = scriptPath[0] = '\0';
    if (WriteUninstallScript(scriptPath, uninstaller, record.entryFolder, windowsFolder, failure) != 1)
        return 3;
    // /D: no AutoRun command of the registry runs with the script's rights.
    char command[2 * PATH_SIZE + 32];
    FormatText(command, sizeof command, "\"%s\\cmd.exe\" /D /C \"%s\"", system, scriptPath);
    WinExec(command, SW_HIDE);
    return 1;
}
