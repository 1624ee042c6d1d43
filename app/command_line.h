// The switches of the command line. No Windows calls here, so the parser can be built
// and tested natively too.
#pragma once
#include <stddef.h>

struct CommandLine {
    int silent;           // /S or /quiet: no window, no box
    int passive;          // /passive: the progress shown, nothing asked
    int closeApplications;  // /closeapplications: a running Lumivue is asked to close
    int help;             // /? or /help
    char logPath[260];    // /log=PATH (empty when not given)
    char badSwitch[64];   // the first word not understood, cut to fit
};

// The arguments of a whole command line (as GetCommandLineA gives it): what follows
// the program's name, skipped by Windows' rule (up to the closing double quote when it
// begins with one, else up to the first blank or tab), and the blanks after it.
const char* SkipProgramName(const char* commandLine);

// Reads the arguments after the program's name: words split at blanks and tabs outside
// double quotes, the quotes removed, so that /log="C:\My Logs\a.log" and
// "/log=C:\My Logs\a.log" are alike. Switches start with "/" or "-" and ignore case.
// /S anywhere makes the run silent, whatever else the line holds. Returns 1 when every
// word is understood; 0 with the first other one (or a log path too long for logPath)
// in badSwitch.
int ParseCommandLine(const char* arguments, CommandLine* out);
