#include "hosts/host_probe.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "hosts/effect_targets.h"
#include "hosts/version_line.h"

HostInstallation hostInstallations[MAX_HOST_INSTALLATIONS];

int FileExists(const char* path)
{
    // Backup semantics let a folder be opened too.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

int ReadHostVersion(const char* path, float* version, int* build)
{
    *version = 0.0f;
    *build = 0;
    char file[1024];
    // A path that cannot be formed names nothing: no version file, no "styles" folder.
    if (!FormatText(file, sizeof file, "%sversion", path))
        return 0;
    FILE* stream = fopen(file, "r");
    if (stream) {
        char line[1024];
        if (fgets(line, sizeof line, stream))
            ParseVersionLine(line, version, build);
        fclose(stream);
        return 1;
    }
    FormatText(file, sizeof file, "%sstyles", path);  // shorter than the version path: fits
    if (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) {
        *version = 4.0f;
        *build = BUILD_VERSION_4_0;
    }
    return 0;
}

int ProbeHostInstallation(char* name, int index, int sku)
{
    if (index < 0 || index >= MAX_HOST_INSTALLATIONS)
        return 0;
    for (char* c = name; *c; ++c) {
        if (*c == '$')
            *c = '\\';
    }
    // A name too long to form the executable's path cannot be an installation.
    char exe[1024];
    if (!FormatText(exe, sizeof exe, "%slumivue.exe", name) || !FileExists(exe))
        return 0;
    float version;
    int build;
    ReadHostVersion(name, &version, &build);
    HostInstallation* slot = &hostInstallations[index];
    slot->sku = sku;
    CopyText(slot->path, sizeof slot->path, name);
    slot->version = version;
    slot->build = build;
    Trace("Lumivue Installation, sku %d\n\t%s\n\tVersion: %.02f\n\tBuild: %d", sku, slot->path, version, build);
    return 1;
}

int ProbeHostKey(HKEY key, int sku, int* next, char* name, unsigned long nameSize)
{
    int recorded = 0;
    for (DWORD index = 0;; ++index) {
        // Each call reports the name's length in this count: it must start full again.
        DWORD length = nameSize;
        LONG result = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        // The end of the list, or an error that the next index would only repeat.
        if (result != ERROR_SUCCESS)
            break;
        // A full table still lets the enumeration run to its end, recording nothing.
        if (*next < MAX_HOST_INSTALLATIONS && ProbeHostInstallation(name, *next, sku)) {
            ++*next;
            ++recorded;
        }
    }
    return recorded;
}

// Where an installation of that build takes the pack's effects from, for the log.
static const char* HostDecision(int build)
{
    if (build >= BUILD_COMMON_DATA)
        return "reads effects from the shared folders";
    if (build >= BUILD_VERSION_4_0 && build < BUILD_STYLES_FOLDER_END)
        return "reads styles from its own styles folder";
    return "takes no effects from this pack";
}

int FindHostInstallations()
{
    static const struct {
        const char* key;
        int sku;
    } editions[] = {
        {"Lumivue Kestavo\\installationPath", SKU_KESTAVO},
        {"Lumivue Orlen\\installationPath", SKU_ORLEN},
    };
    InstallerState* state = installerState;
    memset(hostInstallations, 0, sizeof hostInstallations);
    state->InstallForKestavo = state->InstallForOrlen = 0;
    state->commonDataInstalls = state->userDataInstalls = 0;
    state->version40Installs = state->version45Installs = 0;

    int next = 0;
    char name[1024];
    for (const auto& edition : editions) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, edition.key, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        int found = ProbeHostKey(key, edition.sku, &next, name, sizeof name);
        if (edition.sku == SKU_KESTAVO)
            state->InstallForKestavo = found;
        else
            state->InstallForOrlen = found;
        RegCloseKey(key);
    }

    for (const HostInstallation& host : hostInstallations) {
        if (host.sku == 0)
            continue;
        Trace("Lumivue %s %.1f, build %d, at %s: %s", host.sku == SKU_KESTAVO ? "Kestavo" : "Orlen",
              static_cast<double>(host.version), host.build, host.path, HostDecision(host.build));
        if (host.build >= BUILD_COMMON_DATA)
            ++state->commonDataInstalls;
        else
            ++state->userDataInstalls;
        if (host.build >= BUILD_VERSION_4_0)
            ++state->version40Installs;
        if (host.build >= BUILD_VERSION_4_5)
            ++state->version45Installs;
    }
    Trace("%d installations found that support common application data folder", state->commonDataInstalls);
    Trace("%d installations found that only support user application data folder", state->userDataInstalls);
    Trace("InstallForKestavo is %d", state->InstallForKestavo);
    return 1;
}
