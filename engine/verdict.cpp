#include "engine/verdict.h"

InstallVerdict JudgeCount(const RunResult& count, const HostCounts& hosts)
{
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
