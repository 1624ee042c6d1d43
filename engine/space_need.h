// The bytes a copy needs in each destination folder, counted by the space calculation,
// and the text that tells a drive is too small. No Windows calls here, so the table
// and the text can be built and tested natively too.
#pragma once
#include <stddef.h>

#include "hosts/copy_plan.h"

struct SpaceNeed {
    char folder[PLAN_PATH_SIZE];
    unsigned long long bytes;
};

// One entry per destination folder of the plan, in the order first seen.
struct SpaceNeeds {
    SpaceNeed needs[MAX_PLAN_DESTINATIONS];
    size_t count;
};

// Adds bytes to the folder of filePath (the text before its last "\"). Returns 0
// when the table is full or the folder too long; the folder is then not checked.
int AddSpaceNeed(SpaceNeeds* table, const char* filePath, unsigned long long bytes);

// "There is not enough free disk space on <drive> ..." with both figures in MB: what
// is needed rounded up, what is free rounded down, so the two never look equal.
// Returns 1 when it fit out.
int FormatSpaceShortText(char* out, size_t size, const char* drive, unsigned long long needed,
                         unsigned long long available);
