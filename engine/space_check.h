// The space check at the end of a calculation: the bytes counted for each destination
// folder, summed per volume, against what the volume has free.
#pragma once
#include <stddef.h>

#include "engine/space_need.h"

// Returns 1 with the text for the failure page in text when a volume has less free
// space (for this user) than the copy needs on it; 0 when all fit or cannot be told.
int FindShortVolume(const SpaceNeeds* needs, char* text, size_t size);
