// Names of the pack's content files as the host application expects them.
// No Windows calls here, so the rules can be built and tested natively too.
#pragma once
#include <stddef.h>

// The destination name of a content file: when the last three characters are "fvh"
// or "fvv" (any case) they become "lvs" or "lvt"; any other name is kept. Names shorter
// than three characters are never mapped. Returns 1 when the name fit out.
int MapEffectFileName(const char* name, char* out, size_t size);

// The name shown while a file is copied: name cut at its last "." (the whole name
// when it has none). Returns 1 when it fit out.
int EffectDisplayName(const char* name, char* out, size_t size);

// The temporary file through which an effect that existed before the run is replaced:
// "~lvfx", then digits no one can guess (none in logs of older runs), then ".tmp".
#define TEMPORARY_PREFIX "~lvfx"
#define TEMPORARY_SUFFIX ".tmp"
// 1 when the last part of path is such a name (ASCII case ignored).
int IsTemporaryPath(const char* path);
