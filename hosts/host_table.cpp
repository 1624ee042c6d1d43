/*
 * Derives counts and per-build decisions from the probed table alone, comparing builds against the
 * thresholds of host_table.h.
 */
#include "hosts/host_table.h"

HostCounts CountHostInstallations(const HostInstallation* table)
{
    HostCounts counts = {};
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i) {
        const HostInstallation& host = table[i];
        if (host.sku == 0)
            continue;
        // Each recorded slot counts once per edition and once per data folder, so both pairs sum
        // to the same total.
        ++(host.sku == SKU_KESTAVO ? counts.InstallForKestavo : counts.InstallForOrlen);
        ++(host.build >= BUILD_COMMON_DATA ? counts.commonDataInstalls : counts.userDataInstalls);
        counts.version40Installs += host.build >= BUILD_VERSION_4_0;
        counts.version45Installs += host.build >= BUILD_VERSION_4_5;
    }
    return counts;
}

int ReadsOwnStylesFolder(int build)
{
    return build >= BUILD_VERSION_4_0 && build < BUILD_STYLES_FOLDER_END;
}

const char* HostDecision(int build)
{
    if (build >= BUILD_COMMON_DATA)
        return "reads effects from the shared folders";
    if (ReadsOwnStylesFolder(build))
        return "reads styles from its own styles folder";
    // Build 2640 lands here: past 2632, below 2654.
    return "takes no effects from this pack";
}
