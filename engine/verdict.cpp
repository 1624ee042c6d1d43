/*
 * Turns a count run's result and the hosts found into one verdict, and that verdict into an exit
 * code.
 */
#include "engine/verdict.h"

#include "base/exit_codes.h"

InstallVerdict JudgeCount(const RunResult& count, const HostCounts& hosts)
{
    // Space-short is tested before the general outcome check, since RUN_SPACE_SHORT is not
    // RUN_DONE and would otherwise read as a plain failure.
    if (count.outcome == RUN_SPACE_SHORT)
        return VERDICT_SPACE_SHORT;
    if (count.outcome != RUN_DONE)
        return VERDICT_FAILED;
    if (hosts.version40Installs == 0 && hosts.version45Installs == 0)
        return VERDICT_NO_HOST;
    if (count.fileCount == 0)
        return VERDICT_NOTHING_TO_INSTALL;
    return VERDICT_READY;
}

int VerdictExitCode(InstallVerdict verdict)
{
    switch (verdict) {
    case VERDICT_FAILED: return EXIT_INSTALL_FAILED;
    case VERDICT_SPACE_SHORT: return EXIT_NOT_ENOUGH_SPACE;
    case VERDICT_NO_HOST: return EXIT_NO_HOST;
    case VERDICT_NOTHING_TO_INSTALL: return EXIT_NOTHING_TO_INSTALL;
    case VERDICT_READY: break;
    }
    return EXIT_DONE;
}
