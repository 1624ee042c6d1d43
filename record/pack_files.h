// The pack's own files as the installer reads them: the setup file's values and the terms'
// limit. The installer and the publisher's tool (lvpack) apply the same rules.
#pragma once
#include <stddef.h>
#include <stdio.h>

#define SETUP_FILE_NAME "setup.lvf"
#define TERMS_FILE_NAME "license.txt"

enum { TERMS_LIMIT = 40000 };  // bytes of the terms that the terms page shows

struct SetupValues {
    // Read whole, so that a name too long for the record is refused, never cut to fit.
    char volumeName[1024];
    char version[1024];
};

// Reads the values from the setup file's stream: lines of key=value, in UTF-8 (with a
// byte-order mark or without) or in the machine's own code page.
void ReadSetupValues(FILE* file, SetupValues* values);
// 1 when the volume name is one valid folder name (CheckVolumeName) and the version, when
// one is given, one the entry can show; otherwise 0, with what is wrong in problem ("its
// volume name is empty").
int CheckSetupValues(const SetupValues& values, char* problem, size_t size);
