// The shared folders from which installations of build BUILD_COMMON_DATA and later read
// effects: <common application data>\Vantorix\Lumivue\Styles and ...\Transitions.
#pragma once

// The shared effect folder <common application data>\Vantorix\Lumivue\<sub> in out
// (PATH_SIZE bytes). Returns out, or null with out empty when it cannot be had.
const char* GetEffectDataFolder(const char* sub, char* out);
// The common application data folder itself, the trusted root of the shared folders:
// only administrators can make or change what lies directly in it.
const char* GetCommonDataFolder(char* out);
