#include "uninstall/uninstall_script.h"

#include <windows.h>
#include <stdio.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "uninstall/script_text.h"
#include "ui/error_box.h"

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

// The short form of path as a batch argument; when there is none (the path is gone,
// or its short form does not fit), the long path in quotes.
static void ShortScriptArgument(const char* path, char* out)
{
    char shortPath[1024];
    DWORD length = GetShortPathNameA(path, shortPath, sizeof shortPath);
    if (length == 0 || length >= sizeof shortPath)
        FormatScriptPath(out, SCRIPT_ARGUMENT_SIZE, path, 1);
    else
        FormatScriptPath(out, SCRIPT_ARGUMENT_SIZE, shortPath, 0);
}

// One line: prefix, argument, suffix. Arguments are never cut (SCRIPT_ARGUMENT_SIZE).
static void WriteScriptLine(FILE* script, const char* prefix, const char* argument, const char* suffix)
{
    fputs(prefix, script);
    fputs(argument, script);
    fputs(suffix, script);
}

int WriteUninstallScript(const char* scriptPath, const char* installFolder, const char* windowsFolder)
{
    char uninstaller[1024];
    FormatText(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", installFolder);
    char uninstallerArgument[SCRIPT_ARGUMENT_SIZE];
    ShortScriptArgument(uninstaller, uninstallerArgument);

    // The "rmdir" line has its own quotes: only "%" needs doubling inside them.
    char folderArgument[SCRIPT_ARGUMENT_SIZE];
    char shortFolder[1024];
    DWORD length = GetShortPathNameA(installFolder, shortFolder, sizeof shortFolder);
    DoubleScriptPercents(folderArgument, sizeof folderArgument,
                         length == 0 || length >= sizeof shortFolder ? installFolder : shortFolder);

    char windowsArgument[SCRIPT_ARGUMENT_SIZE];
    FormatScriptPath(windowsArgument, sizeof windowsArgument, windowsFolder, 0);
    char scriptArgument[SCRIPT_ARGUMENT_SIZE];
    FormatScriptPath(scriptArgument, sizeof scriptArgument, scriptPath, 0);

    FILE* script = fopen(scriptPath, "w");
    if (!script) {
        ShowError("Could not open uninstall file for writing");
        return 3;
    }
    fputs("@echo off\n", script);
    fputs(":aa\n", script);
    WriteScriptLine(script, "del ", uninstallerArgument, "\n");
    WriteScriptLine(script, "if exist ", uninstallerArgument, " goto aa\n");
    WriteScriptLine(script, "cd ", windowsArgument, " > nul\n");
    for (const char* line : SCRIPT_BOX_LINES)
        fputs(line, script);
    WriteScriptLine(script, "rmdir \"", folderArgument, "\" > nul\n");
    WriteScriptLine(script, "del ", scriptArgument, " > nul\n\n");
    fclose(script);
    return 1;
}

int WriteUninstallFile()
{
    const char* installFolder = installerState->installFolder;
    char windowsFolder[1024];
    UINT length = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    if (length == 0 || length >= sizeof windowsFolder)
        windowsFolder[0] = '\0';
    // Without the Windows folder, or with a cut path, fopen("") fails: the error box.
    char scriptPath[1024] = "";
    if (windowsFolder[0] && !FormatText(scriptPath, sizeof scriptPath, "%s\\unlvfx.bat", windowsFolder))
        scriptPath[0] = '\0';
    if (WriteUninstallScript(scriptPath, installFolder, windowsFolder) != 1)
        return 3;

    // A read-only uninstaller (copied from a read-only medium) could never be deleted
    // by the script, whose loop would then run on without end.
    char uninstaller[1024];
    FormatText(uninstaller, sizeof uninstaller, "%s\\uninstall.exe", installFolder);
    DWORD attributes = GetFileAttributesA(uninstaller);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA(uninstaller, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
    }

    char command[1024 + 2];
    char shortScript[1024];
    DWORD shortLength = GetShortPathNameA(scriptPath, shortScript, sizeof shortScript);
    if (shortLength == 0 || shortLength >= sizeof shortScript)
        FormatText(command, sizeof command, "\"%s\"", scriptPath);
    else
        CopyText(command, sizeof command, shortScript);
    WinExec(command, SW_HIDE);
    return 1;
}
