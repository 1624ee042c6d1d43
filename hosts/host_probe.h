// Finding the host application's installations: the registry lists them, each one's
// executable must exist, and its version file gives the build that every decision uses.
#pragma once

#include "hosts/host_table.h"

// Filled densely from slot 0 at start-up, higher edition first; read-only afterwards.
extern HostInstallation hostInstallations[MAX_HOST_INSTALLATIONS];

// Fills the table (emptied first) and logs each installation and the counts. Returns 1.
int FindHostInstallations();
// Probes every subkey of one edition's open registry key into the table from slot
// *next on (advancing it), reading names into name (nameSize bytes). A name too long
// for the buffer, or that the process's code page cannot hold, is skipped; an error
// ends the enumeration. Returns how many installations were recorded.
struct HKEY__;
int ProbeHostKey(HKEY__* key, int sku, int* next, char* name, unsigned long nameSize);
// Records the installation named by a registry subkey ("$" for "\"; changed in place)
// in slot index when its "lumivue.exe" exists and no slot before holds it already.
// Returns 1 when recorded, 0 otherwise.
int ProbeHostInstallation(char* name, int index, int sku);
// Reads path + "version"; without it, a "styles" folder means 4.0 (build 2436).
// Returns 1 when the version file could be opened.
int ReadHostVersion(const char* path, float* version, int* build);
// 1 when the path (a file or a folder) can be opened for reading.
int FileExists(const char* path);
