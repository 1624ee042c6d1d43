// What follows a count: the one decision that the space-check page and the silent
// install share. No Windows calls here.
#pragma once
#include "engine/run.h"

enum InstallVerdict {
    VERDICT_READY,               // something to copy, and room for it
    VERDICT_FAILED,              // the count failed (its failure tells why)
    VERDICT_SPACE_SHORT,         // a destination drive is too small (its failure names it)
    VERDICT_NO_HOST,             // no installation of version 4.0 or later
    VERDICT_NOTHING_TO_INSTALL,  // no file of the pack is for the installations found
};

// Tested in this order: the count's failure, no host, nothing counted.
InstallVerdict JudgeCount(const RunResult& count, const HostCounts& hosts);
// The exit code of a run that ends with the verdict; EXIT_DONE for VERDICT_READY (the
// copy follows).
int VerdictExitCode(InstallVerdict verdict);
