// The host application's installations as the probe records them, and what is counted
// from them. No Windows calls here, so the rules can be built and tested natively too.
#pragma once

enum {
    SKU_ORLEN = 21,    // lower edition
    SKU_KESTAVO = 25,  // higher edition
    MAX_HOST_INSTALLATIONS = 128,
};

// First builds that have a property; every test is build >= constant.
enum {
    BUILD_VERSION_4_0 = 2436,        // version 4.0; also an installation with a "styles" folder but no version file
    BUILD_STYLES_FOLDER_END = 2632,  // from here on an installation no longer reads its own "styles" folder
    BUILD_COMMON_DATA = 2654,        // reads effects from the common application data folder
    BUILD_VERSION_4_5 = 2870,        // version 4.5
};

struct HostInstallation {
    char path[1024];  // installation folder, ending in "\"
    int sku;          // SKU_KESTAVO or SKU_ORLEN; 0 marks an empty slot
    float version;
    int build;
};

// What the copy plan and the verdict after the count are decided from.
struct HostCounts {
    int InstallForKestavo;   // installations of each edition
    int InstallForOrlen;
    int commonDataInstalls;  // build >= BUILD_COMMON_DATA
    int userDataInstalls;    // the others
    int version40Installs;   // build >= BUILD_VERSION_4_0
    int version45Installs;   // build >= BUILD_VERSION_4_5
};

// Counts the installations of a table of MAX_HOST_INSTALLATIONS slots (empty ones left out).
HostCounts CountHostInstallations(const HostInstallation* table);

// 1 when an installation of that build reads styles from its own "styles" folder.
int ReadsOwnStylesFolder(int build);
// Where an installation of that build takes the pack's effects from, for the log.
const char* HostDecision(int build);
