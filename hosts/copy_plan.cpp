/*
 * Decides the install's steps without touching the file system. BuildCopyPlan counts the host
 * table into plan->hosts and resets stepCount, then InstallStyles and InstallTransitions append
 * notes and copy steps through AddNote and AddCopy. Both install functions read plan->hosts, so
 * the counts must be in place before they run. Each step is zeroed whole before it is filled, so a
 * note keeps a null contentSet and a copy step keeps a null note.
 */
#include "hosts/copy_plan.h"

#include <string.h>

#include "base/text.h"

static void AddNote(CopyPlan* plan, const char* note, const char* argument = nullptr)
{
    CopyStep& step = plan->steps[plan->stepCount++];
    memset(&step, 0, sizeof step);
    step.note = note;
    step.noteArgument = argument;
}

static void AddCopy(CopyPlan* plan, const char* contentSet, const char* label, const char* destination,
                    const char* trusted, int shared)
{
    CopyStep& step = plan->steps[plan->stepCount++];
    memset(&step, 0, sizeof step);
    step.contentSet = contentSet;
    step.label = label;
    CopyText(step.destination, sizeof step.destination, destination);
    // 0 when the destination does not begin with it: then no folder is trusted and the step fails.
    size_t length = strlen(trusted);
    // The prefix is compared byte for byte, letter case included: destination "C:\Lumivue\styles"
    // with trusted "C:\Lumivue\" gets 11.
    step.trustedLength = strncmp(destination, trusted, length) == 0 ? static_cast<int>(length) : 0;
    step.shared = shared;
}

// The label of a copy into the shared folder, or null when none is due.
static const char* SharedLabel(const HostCounts& hosts, int allEditions, int kestavoOnly, const char* allLabel,
                               const char* kestavoLabel)
{
    // With allEditions=0, kestavoOnly=1 and only Orlen installed, both tests fail and the Kestavo
    // set gets no shared copy; with allEditions=1, either installed edition gives allLabel.
    if (allEditions && (hosts.InstallForOrlen || hosts.InstallForKestavo))
        return allLabel;
    if (kestavoOnly && hosts.InstallForKestavo)
        return kestavoLabel;
    return nullptr;
}

int InstallStyles(CopyPlan* plan, const PlanInputs& inputs, const char* name, int allEditions, int kestavoOnly)
{
    // This is the only case that returns 0; one 4.0 or later install is enough to go on, even if
    // no step follows.
    if (plan->hosts.version40Installs == 0) {
        AddNote(plan, "No 4.0 or later installs, skipping style installation");
        return 0;
    }
    if (plan->hosts.commonDataInstalls) {
        const char* label =
            SharedLabel(plan->hosts, allEditions, kestavoOnly, "Slide Styles", "Slide Styles for Kestavo");
        if (label)
            AddCopy(plan, name, label, inputs.sharedStyles, inputs.commonData, 1);
    }
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i) {
        const HostInstallation& host = inputs.hosts[i];
        if (!ReadsOwnStylesFolder(host.build))
            continue;
        const char* label = nullptr;
        // An Orlen install of build 2500 gets no step from the Kestavo-only call (0, 1) but gets
        // "Slide Styles" from the call for every edition (1, 1).
        if (allEditions)
            label = "Slide Styles";
        else if (kestavoOnly && host.sku == SKU_KESTAVO)
            label = "Slide Styles for Kestavo";
        if (!label)
            continue;
        char destination[PLAN_PATH_SIZE];
        // A path that fails either length test becomes a note naming the installation, so a
        // qualifying slot still adds exactly one step.
        if (FormatText(destination, sizeof destination, "%sstyles", host.path) &&
            SystemCharacters(destination) < PATH_CHARACTERS)
            AddCopy(plan, name, label, destination, host.path, 0);
        else
            AddNote(plan, "Installation path too long, skipping %s", host.path);
    }
    return 1;
}

int InstallTransitions(CopyPlan* plan, const PlanInputs& inputs, const char* name, int allEditions, int kestavoOnly)
{
    if (plan->hosts.version45Installs == 0) {
        AddNote(plan, "No 4.5 or later installs, skipping transition installation");
        return 0;
    }
    if (!plan->hosts.commonDataInstalls)
        return 1;
    const char* label = SharedLabel(plan->hosts, allEditions, kestavoOnly, "Transitions", "Transitions for Kestavo");
    if (label)
        AddCopy(plan, name, label, inputs.sharedTransitions, inputs.commonData, 1);
    return 1;
}

const char* const CONTENT_SETS[CONTENT_SET_COUNT] = {"styles_kestavo", "styles_orlen", "transitions_kestavo",
                                                     "transitions_orlen"};

int BuildCopyPlan(const PlanInputs& inputs, CopyPlan* plan)
{
    plan->hosts = CountHostInstallations(inputs.hosts);
    plan->stepCount = 0;
    // Each of the four calls gets its own content set, the higher edition's first and then every
    // edition's; their return values are not used, so a skipped set leaves only its note.
    AddNote(plan, "Installing styles, MODE_EFFECTPACK");
    InstallStyles(plan, inputs, CONTENT_SETS[0], 0, 1);
    InstallStyles(plan, inputs, CONTENT_SETS[1], 1, 1);
    AddNote(plan, "Installing transitions, MODE_EFFECTPACK");
    InstallTransitions(plan, inputs, CONTENT_SETS[2], 0, 1);
    InstallTransitions(plan, inputs, CONTENT_SETS[3], 1, 1);
    return 1;
}
