/*
 * Copies or counts content sets from installerState->sourceFolder into the shared effect folders
 * and the own styles folders of installations, reading the probed table and installerState
 * directly. InstallStyles and InstallTransitions form the source as sourceFolder\name and skip all
 * work when no installation reaches the needed build. They return 0 at the first
 * CopyFolderContents that returns 0, leaving later folders untouched.
 */
#include "hosts/effect_targets.h"

#include <shlobj.h>

#include "app/installer_state.h"
#include "app/text.h"
#include "engine/folder_copy.h"
#include "hosts/host_probe.h"

const char* GetEffectDataFolder(const char* sub, char* out)
{
    out[0] = '\0';
    char common[MAX_PATH];
    if (!SHGetSpecialFolderPathA(nullptr, common, CSIDL_COMMON_APPDATA, TRUE))
        return nullptr;
    if (!FormatText(out, MAX_PATH, "%s\\Vantorix\\Lumivue\\%s", common, sub)) {
        out[0] = '\0';
        return nullptr;
    }
    return out;
}

static int AnyBuildAtLeast(int build)
{
    // Empty slots have build 0, so only recorded installations can meet the build.
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i) {
        if (hostInstallations[i].build >= build)
            return 1;
    }
    return 0;
}

// The label of a copy into the shared folder, or null when none is due.
static const char* SharedLabel(int allEditions, int kestavoOnly, const char* allLabel, const char* kestavoLabel)
{
    // The edition flags come from installerState, so the label follows what was found at start-up:
    // an Orlen-only machine gets no shared copy of a Kestavo-only set.
    if (allEditions && (installerState->InstallForOrlen || installerState->InstallForKestavo))
        return allLabel;
    if (kestavoOnly && installerState->InstallForKestavo)
        return kestavoLabel;
    return nullptr;
}

static int CopyIntoSharedFolder(const char* source, const char* sub, const char* label)
{
    char destination[MAX_PATH];
    GetEffectDataFolder(sub, destination);
    return CopyFolderContents(source, destination, label);
}

int InstallStyles(const char* name, int allEditions, int kestavoOnly)
{
    char source[1024];
    FormatText(source, sizeof source, "%s\\%s", installerState->sourceFolder, name);
    if (!AnyBuildAtLeast(BUILD_VERSION_4_0)) {
        Trace("No 4.0 or later installs, skipping style installation");
        return 0;
    }
    if (installerState->commonDataInstalls) {
        const char* label = SharedLabel(allEditions, kestavoOnly, "Slide Styles", "Slide Styles for Kestavo");
        // A failed shared copy returns before any installation's styles folder is reached.
        if (label && !CopyIntoSharedFolder(source, "Styles", label))
            return 0;
    }
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i) {
        const HostInstallation& host = hostInstallations[i];
        // Build 2500 qualifies; 2632 and later, which takes in every shared-folder build from
        // 2654, is left to the shared copy.
        if (host.build < BUILD_VERSION_4_0 || host.build >= BUILD_STYLES_FOLDER_END)
            continue;
        const char* label = nullptr;
        if (allEditions)
            label = "Slide Styles";
        else if (kestavoOnly && host.sku == SKU_KESTAVO)
            label = "Slide Styles for Kestavo";
        if (!label)
            continue;
        char destination[MAX_PATH];
        // Skipped alike when counting and copying, so both runs agree.
        if (!FormatText(destination, sizeof destination, "%sstyles", host.path)) {
            Trace("Installation path too long, skipping %s", host.path);
            continue;
        }
        if (!CopyFolderContents(source, destination, label))
            return 0;
    }
    return 1;
}

int InstallTransitions(const char* name, int allEditions, int kestavoOnly)
{
    char source[1024];
    FormatText(source, sizeof source, "%s\\%s", installerState->sourceFolder, name);
    if (!AnyBuildAtLeast(BUILD_VERSION_4_5)) {
        Trace("No 4.5 or later installs, skipping transition installation");
        return 0;
    }
    // With no shared-folder installation there is nothing to copy, yet 1 is returned: only the
    // version test reports a skip.
    if (!installerState->commonDataInstalls)
        return 1;
    const char* label = SharedLabel(allEditions, kestavoOnly, "Transitions", "Transitions for Kestavo");
    if (label && !CopyIntoSharedFolder(source, "Transitions", label))
        return 0;
    return 1;
}
