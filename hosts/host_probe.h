// Finding the host application's installations: the registry lists them, each one's
// executable must exist, and its version file gives the build that every decision uses.
#pragma once

enum {
    SKU_ORLEN = 21,    // lower edition
    SKU_KESTAVO = 25,  // higher edition
    MAX_HOST_INSTALLATIONS = 128,
};

// First builds that have a property; every test is build >= constant.
enum {
    BUILD_VERSION_4_0 = 2436,  // version 4.0; also given to an installation with a "styles" folder but no version file
    BUILD_COMMON_DATA = 2654,  // reads effects from the common application data folder
    BUILD_VERSION_4_5 = 2870,  // version 4.5
};

struct HostInstallation {
    char path[1024];  // installation folder, ending in "\"
    int sku;          // SKU_KESTAVO or SKU_ORLEN; 0 marks an empty slot
    float version;
    int build;
};

// Filled densely from slot 0 at start-up, higher edition first; read-only afterwards.
extern HostInstallation hostInstallations[MAX_HOST_INSTALLATIONS];

// Fills the table and the six installation counts of the installer state. Returns 1.
int FindHostInstallations();
// Probes every subkey of one edition's open registry key into the table from slot
// *next on (advancing it), reading names into name (nameSize characters). A name too
// long for the buffer is skipped; any other error ends the enumeration. Returns how
// many installations were recorded.
struct HKEY__;
int ProbeHostKey(HKEY__* key, int sku, int* next, char* name, unsigned long nameSize);
// Records the installation named by a registry subkey ("$" for "\"; changed in place)
// in slot index when its "lumivue.exe" exists. Returns 1 when recorded, 0 otherwise.
int ProbeHostInstallation(char* name, int index, int sku);
// Reads path + "version"; without it, a "styles" folder means 4.0 (build 2436).
// Returns 1 when the version file could be opened.
int ReadHostVersion(const char* path, float* version, int* build);
// 1 when the path (a file or a folder) can be opened for reading.
int FileExists(const char* path);
