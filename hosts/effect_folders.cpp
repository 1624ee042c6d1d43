/*
 * Forms the shared effect folder paths under the common application data folder that the shell
 * reports, creating that folder if absent (the TRUE argument), each into a PATH_SIZE buffer.
 */
#include "hosts/effect_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "base/text.h"

const char* GetCommonDataFolder(char* out)
{
    out[0] = '\0';
    return SHGetSpecialFolderPathA(nullptr, out, CSIDL_COMMON_APPDATA, TRUE) ? out : nullptr;
}

const char* GetEffectDataFolder(const char* sub, char* out)
{
    out[0] = '\0';
    char common[PATH_SIZE];
    if (!GetCommonDataFolder(common))
        return nullptr;
    if (!FormatText(out, PATH_SIZE, "%s\\Vantorix\\Lumivue\\%s", common, sub)) {
        out[0] = '\0';
        return nullptr;
    }
    return out;
}
