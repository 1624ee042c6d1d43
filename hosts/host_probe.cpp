#include "hosts/host_probe.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "base/code_page.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/version_line.h"

HostInstallation hostInstallations[MAX_HOST_INSTALLATIONS];

int FileExists(const char* path)
{
    // Backup semantics let a folder be opened too.
    ScopedHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.Valid();
}

int ReadHostVersion(const char* path, float* version, int* build)
{
    *version = 0.0f;
    *build = 0;
    char file[1024];
    // A path that cannot be formed names nothing: no version file, no "styles" folder.
    if (!FormatText(file, sizeof file, "%sversion", path))
        return 0;
    ScopedFile stream(fopen(file, "r"));
    if (stream.Valid()) {
        char line[1024], text[1024];
        if (fgets(line, sizeof line, stream.Get())) {
            DecodeFileText(line, strlen(line), text, sizeof text);
            ParseVersionLine(text, version, build);
        }
        return 1;
    }
    FormatText(file, sizeof file, "%sstyles", path);  // shorter than the version path: fits
    if (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) {
        *version = 4.0f;
        *build = BUILD_VERSION_4_0;
    }
    return 0;
}

// The registry names a folder with "$" for each "\".
static void RegistryNameToPath(char* name)
{
    for (char* c = name; *c; ++c) {
        if (*c == '$')
            *c = '\\';
    }
}

int ProbeHostInstallation(char* name, int index, int sku)
{
    if (index < 0 || index >= MAX_HOST_INSTALLATIONS)
        return 0;
    RegistryNameToPath(name);
    // A folder of a drive of this machine: a share would be sent the administrator's
    // credentials, and a device path bypasses the checks of every other path.
    if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) || name[1] != ':' ||
        name[2] != '\\') {
        Trace("Installation passed over, its folder is not on a drive of this machine: %s", name);
        return 0;
    }
    // The 32-bit and the 64-bit registry views may both list it.
    for (int i = 0; i < index; ++i) {
        if (hostInstallations[i].sku == sku && EqualsIgnoringAsciiCase(hostInstallations[i].path, name)) {
            Trace("Installation listed again, counted once: %s", name);
            return 0;
        }
    }
    // A name too long to form the executable's path cannot be an installation.
    char exe[1024];
    if (!FormatText(exe, sizeof exe, "%slumivue.exe", name)) {
        Trace("Installation passed over, its path is too long: %s", name);
        return 0;
    }
    if (!FileExists(exe)) {
        Trace("Installation passed over, %s is missing", exe);
        return 0;
    }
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
        // Read as the system keeps it: a name this process's code page cannot hold
        // must not reach the file system as a look-alike.
        wchar_t wide[256];  // the longest key name and its terminator
        DWORD length = 256;
        LONG result = RegEnumKeyExW(key, index, wide, &length, nullptr, nullptr, nullptr, nullptr);
        // The end of the list, or an error that the next index would only repeat.
        if (result != ERROR_SUCCESS)
            break;
        if (!NameFromWide(wide, name, nameSize)) {
            RegistryNameToPath(name);
            if (name[0])
                Trace("Installation passed over, this system cannot name its folder: %s", name);
            else
                Trace("Installation passed over, its registry name is longer than %lu bytes", nameSize - 1);
            continue;
        }
        // A full table still lets the enumeration run to its end, recording nothing.
        if (*next >= MAX_HOST_INSTALLATIONS) {
            Trace("Installation passed over, %d are recorded already: %s", MAX_HOST_INSTALLATIONS, name);
            continue;
        }
        if (ProbeHostInstallation(name, *next, sku)) {
            ++*next;
            ++recorded;
        }
    }
    return recorded;
}

int FindHostInstallations()
{
    static const struct {
        const char* key;
        int sku;
    } editions[] = {
        {"SOFTWARE\\Classes\\Lumivue Kestavo\\installationPath", SKU_KESTAVO},
        {"SOFTWARE\\Classes\\Lumivue Orlen\\installationPath", SKU_ORLEN},
    };
    memset(hostInstallations, 0, sizeof hostInstallations);
    int next = 0;
    char name[1024];
    // On 64-bit Windows an installation may be registered in either registry view.
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    const int views = sizeof(void*) == 8 || wow64 ? 2 : 1;
    for (const auto& edition : editions) {
        for (int view = 0; view < views; ++view) {
            HKEY opened;
            // The machine's classes only: for an elevated process HKEY_CLASSES_ROOT also holds
            // those of the signed-in user, who could name any folder there.
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, edition.key, 0,
                              KEY_READ | (view ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), &opened) != ERROR_SUCCESS)
                continue;
            ScopedKey key(opened);
            ProbeHostKey(key.Get(), edition.sku, &next, name, sizeof name);
        }
    }
    for (const HostInstallation& host : hostInstallations) {
        if (host.sku == 0)
            continue;
        Trace("Lumivue %s %.1f, build %d, at %s: %s", host.sku == SKU_KESTAVO ? "Kestavo" : "Orlen",
              static_cast<double>(host.version), host.build, host.path, HostDecision(host.build));
    }
    const HostCounts counts = CountHostInstallations(hostInstallations);
    Trace("%d installations found that support common application data folder", counts.commonDataInstalls);
    Trace("%d installations found that only support user application data folder", counts.userDataInstalls);
    Trace("InstallForKestavo is %d", counts.InstallForKestavo);
    return 1;
}
