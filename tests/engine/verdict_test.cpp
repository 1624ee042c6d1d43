// What follows a count, in the order the tests are made. No Windows calls here.
#include <gtest/gtest.h>

#include "engine/verdict.h"

namespace {

// Builds a counting-run result with the given outcome and file count; every other field stays zero
// from the brace initialiser.
RunResult Count(RunOutcome outcome, int files)
{
    RunResult count = {};
    count.kind = CALCULATE_RUN;
    count.outcome = outcome;
    count.fileCount = files;
    return count;
}

// The table fixes the precedence of JudgeCount: a failed, stopped or refused run gives
// VERDICT_FAILED whatever the hosts, a space shortage beats a missing host, a missing host beats
// any file count, and only a run that counted zero files with a host present gives nothing to
// install.
TEST(Verdict, FailureThenNoHostThenNothingToInstall)
{
    // old has a 4.0 install only and recent has both; a done run with either one is ready.
    HostCounts none = {}, old = {}, recent = {};
    old.version40Installs = 1;
    recent.version40Installs = recent.version45Installs = 1;
    const struct {
        RunResult count;
        HostCounts hosts;
        InstallVerdict verdict;
    } cases[] = {
        {Count(RUN_DONE, 3), recent, VERDICT_READY},
        {Count(RUN_DONE, 3), old, VERDICT_READY},
        {Count(RUN_SPACE_SHORT, 3), recent, VERDICT_SPACE_SHORT},
        {Count(RUN_FAILED, 3), recent, VERDICT_FAILED},
        {Count(RUN_STOPPED, 3), recent, VERDICT_FAILED},
        {Count(RUN_REFUSED, 0), none, VERDICT_FAILED},     // the failure wins over both
        {Count(RUN_SPACE_SHORT, 0), none, VERDICT_SPACE_SHORT},
        {Count(RUN_DONE, 5), none, VERDICT_NO_HOST},       // even with files counted
        {Count(RUN_DONE, 0), none, VERDICT_NO_HOST},
        {Count(RUN_DONE, 0), recent, VERDICT_NOTHING_TO_INSTALL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeCount(c.count, c.hosts), c.verdict) << c.count.outcome << " " << c.count.fileCount;
}

}  // namespace
