// The wizard's pages, one kind each, and the records of those that keep more than
// every page does. The frame's table puts them in order.
#pragma once
#include "hosts/running_hosts.h"
#include "pages/page.h"
#include "ui/painting.h"

extern const PageKind welcomePage;     // step1WindowClass
extern const PageKind termsPage;       // step2WindowClass
extern const PageKind spaceCheckPage;  // step4WindowClass
extern const PageKind readyPage;       // step6WindowClass
extern const PageKind installingPage;  // step7WindowClass
extern const PageKind hostRunningPage;  // between ready and installing, while Lumivue runs
extern const PageKind uninstallingPage;  // the uninstall's progress, for a run of progress only
extern const PageKind completePage;    // step8WindowClass
extern const PageKind failurePage;     // stepErrorWindowClass; its argument is the message

struct Step1WindowInfo : PageRecord {
    HBITMAP setupBitmap;
    ScaledPicture scaledSetup;  // setupBitmap at the page's DPI
};

struct Step2WindowInfo : PageRecord {
    HWND termsBox;
    HFONT termsFont;  // the box's, at the page's DPI: the box draws in its own DC
};

struct Step7WindowInfo : PageRecord {
    RunProgress progress;  // taken at each tick, painted from (the uninstall's too)
};

struct Step8WindowInfo : PageRecord {
    HBITMAP usageBitmap;
};

struct HostRunningWindowInfo : PageRecord {
    RunningHosts running;  // as last looked at, painted from
    unsigned long askedAt;  // tick count when asked to close; 0: not asked
    int notClosed;          // asked, and still running after the wait
};

struct StepErrorWindowInfo : PageRecord {
    char messageText[1024];  // kept: the caller's text may change afterwards
};
