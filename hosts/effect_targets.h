// Which content set of the pack goes into which folder, decided from the host
// installations found at start-up; the worker calls the two steps twice each.
#pragma once
#include <windows.h>

// Installations with BUILD_VERSION_4_0 <= build < BUILD_STYLES_FOLDER_END read
// styles from their own "styles" folder.
enum { BUILD_STYLES_FOLDER_END = 2632 };

// The shared effect folder <common application data>\Vantorix\Lumivue\<sub> in out
// (MAX_PATH characters). Returns out, or null with out empty when it cannot be had.
const char* GetEffectDataFolder(const char* sub, char* out);

// Copies (or counts) the content folder name into the shared styles folder and the
// own "styles" folders of old installations. Returns 1 when it ran through, 0 when
// it skipped all work or a copy failed (already rolled back).
int InstallStyles(const char* name, int allEditions, int kestavoOnly);
// The same for transitions, which only the shared transitions folder receives.
int InstallTransitions(const char* name, int allEditions, int kestavoOnly);
