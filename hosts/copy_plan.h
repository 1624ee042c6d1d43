// What the install copies where, decided from the host installations before anything
// is counted or copied: an ordered list of steps, each a content set of the pack, the
// folder it goes into and the label the installing page shows meanwhile. The engine
// walks the same plan twice, counting, then copying. No Windows calls here, so the plan
// can be built and tested natively too.
#pragma once
#include "base/text.h"
#include "hosts/host_table.h"

enum {
    PLAN_PATH_SIZE = PATH_SIZE,  // every destination must fit the system's calls
    // The shared styles and transitions folders and one "styles" folder per installation.
    MAX_PLAN_DESTINATIONS = 2 + MAX_HOST_INSTALLATIONS,
    // Two notes, two style steps of one shared folder and one step per installation
    // each, two transition steps.
    MAX_PLAN_STEPS = 2 + 2 * (1 + MAX_HOST_INSTALLATIONS) + 2,
};

// The pack's content folders, each a set of effects, in the order the plan copies them.
enum { CONTENT_SET_COUNT = 4 };
extern const char* const CONTENT_SETS[CONTENT_SET_COUNT];

// A copy step, or a note: a line for the diagnostic log that the walk writes when it
// reaches it, so that both walks log what was decided where they come to it.
struct CopyStep {
    const char* contentSet;  // the pack's content folder ("styles_orlen"); null for a note
    const char* label;       // for the installing page ("Slide Styles")
    char destination[PLAN_PATH_SIZE];  // "" when the shared folder is unknown: the step then fails
    // How many of destination's first characters name the folder the program trusts: the
    // common application data folder, or the installation's own folder. Nothing below it
    // may be a link. 0 when destination does not begin with it (the step then fails).
    int trustedLength;
    int shared;  // a shared effect folder: made (or taken back) for administrators only
    const char* note;          // a note's format, with noteArgument for its one "%s"
    const char* noteArgument;  // points into the host table the plan was built from
};

struct CopyPlan {
    HostCounts hosts;  // counted from the table the plan was built from
    int stepCount;
    CopyStep steps[MAX_PLAN_STEPS];
};

// What a plan is decided from: the probe's table of MAX_HOST_INSTALLATIONS slots, and the
// shared effect folders inside the common application data folder (each empty when it
// cannot be had).
struct PlanInputs {
    const HostInstallation* hosts;
    const char* sharedStyles;
    const char* sharedTransitions;
    const char* commonData;
};

// The plan for the inputs: the higher edition's styles, then those for every edition,
// then the transitions in the same order. Returns 1.
int BuildCopyPlan(const PlanInputs& inputs, CopyPlan* plan);

// Adds the steps of one style set (name): into the shared styles folder, then into the
// own "styles" folder of each installation that reads one, in table order. allEditions:
// the set is for every edition; kestavoOnly: it is (also) for the higher one. Returns 1,
// or 0 when no installation takes styles (a note says so).
int InstallStyles(CopyPlan* plan, const PlanInputs& inputs, const char* name, int allEditions, int kestavoOnly);
// The same for transitions, which only the shared transitions folder receives.
int InstallTransitions(CopyPlan* plan, const PlanInputs& inputs, const char* name, int allEditions, int kestavoOnly);
