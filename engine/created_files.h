// The files that the running copy created (they did not exist when it reached them):
// what its rollback deletes, and all it deletes. No Windows calls here, so the list
// can be built and tested natively too.
#pragma once
#include <stddef.h>

// Adds path; the caller adds only a path that did not exist, so the list holds no
// path twice without a reason. Returns 1 when listed, 0 when the heap refused.
int RememberCreatedFile(const char* path);
// 1 when path (ASCII case ignored) was listed since the last ForgetCreatedFiles.
int CreatedThisRun(const char* path);
// The listed paths in the order they were added; null past the end.
size_t CreatedFileCount();
const char* CreatedFileAt(size_t index);
// Empties the list and returns its memory.
void ForgetCreatedFiles();
