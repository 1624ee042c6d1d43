// The space-check page: "Please Wait" while the install is counted.
#include "app/installer_state.h"
#include "app/installer_window.h"
#include "engine/worker.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "ui/error_box.h"

HWND step4Window;
static PageKind step4Kind = {"step4WindowClass", Step4WindowProc, 0, &step4Window};

HWND CreateStep4Window(HWND frame)
{
    void* record = NewPageRecord(&step4Kind, sizeof(Step4WindowInfo));
    return record ? OpenPage(&step4Kind, frame, record) : nullptr;
}

static void OnCreate(HWND page, LPARAM lParam)
{
    // AttachPage takes the record that CreateStep4Window passed through OpenPage and arrives here
    // in lParam. Step4WindowProc reads it back through the windowAtom property, and until then
    // that read gives null.
    Step4WindowInfo* info = AttachPage<Step4WindowInfo>(&step4Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    // Help sits 6 pixels from the left, and the other three are offsets from the right edge. With
    // a client width of 600, Back is at 314, Next at 400 and Close at 514.
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    info->backButton = CreateRowButton(page, "Back", client.right - 286, client.bottom);
    info->nextButton = CreateRowButton(page, "Next", client.right - 200, client.bottom);
    info->closeButton = CreateRowButton(page, "Close", client.right - 86, client.bottom);
    // Back and Next stay disabled for the whole count. The page is left only through OnTimer's
    // switch, or through Close or Help.
    EnableWindow(info->backButton, FALSE);
    EnableWindow(info->nextButton, FALSE);
    const HWND order[] = {info->helpButton, info->backButton, info->nextButton, info->closeButton};
    // The tab order follows the array, and the count of 4 must match its length.
    FillTabChain(&info->tabChain, info->tabEntries, order, 4);
    // The flags are reset before the timer runs, so no tick can act on an earlier run.
    installerState->fileCount = 0;
    // OnTimer reads fileCount and bytesRequired once installDone is set. Zeroing them here means a
    // count from an earlier visit, such as Back from the ready page and agreeing again, cannot
    // decide this run.
    installerState->bytesRequired = 0;
    installFailed.store(0, std::memory_order_release);
    installDone.store(0, std::memory_order_release);
    // calculateMode is 1 for this run of the thread. The installing page starts the same
    // StartInstallerThread with it set to 0.
    calculateMode.store(1, std::memory_order_release);
    // The timer has id 0 and a 10 ms period. Each tick calls OnTimer, which returns at once until
    // installDone becomes nonzero.
    SetTimer(page, 0, 10, nullptr);
    // No button takes the focus while the install is counted; painted before it starts.
    ShowWindow(page, SW_SHOWNORMAL);
    UpdateWindow(page);
    StartInstallerThread();
}

static const char kNoHostText[] =
    "No effects could be installed because no copies of\nLumivue 5.0 or higher were found.\n\n"
    "These effects require version 5.0 or better.";
static const char kNothingToInstallText[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt installer, or a lack\n"
    "of eligable Lumivue installations.";

// Each switch destroys the page and its timer, so a result is handled once.
static void OnTimer()
{
    // This is an acquire load, so the counts read below are read only after installDone is seen
    // set.
    if (!installDone.load(std::memory_order_acquire))
        return;
    // calculateMode is cleared once a result has arrived, whichever way it went.
    calculateMode.store(0, std::memory_order_release);
    if (installFailed.load(std::memory_order_acquire)) {
        // On failure the counts are not looked at.
        ShowWorkerFailure();
        return;
    }
    const InstallerState* state = installerState;
    Trace("File count: %d", state->fileCount);
    // Integer division truncates, so 5,000,000 bytes logs as 4 MB.
    Trace("Space required: %I64d MB", static_cast<long long>(state->bytesRequired / 1024 / 1024));
    // Missing hosts are checked before an empty file list. With version40Installs 0,
    // version45Installs 2 and fileCount 0, the page shows kNothingToInstallText. With every count
    // nonzero, it goes on to the ready page, step 6.
    if (state->version40Installs == 0 && state->version45Installs == 0)
        SetInstallerErrorStep(kNoHostText);
    else if (state->fileCount == 0)
        SetInstallerErrorStep(kNothingToInstallText);
    else
        SetInstallerStep(6);
}

static void OnPaint(HWND page)
{
    PagePainter painter(page, installerState->normalFont);
    painter.Header("Checking Space", "The installer is calculating the space required.");
    painter.Text("Please Wait", 0, 100, painter.width, 124, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER,
                 installerState->titleFont);
    painter.Text("The installer is calculating the amount of space required for installation.\r\n\r\n"
                 "This may take a few moments.",
                 0, 124, painter.width, 250, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER, installerState->normalFont);
}

LRESULT CALLBACK Step4WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Step4WindowInfo* info = static_cast<Step4WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DRAWITEM:
        // Drawing of the page's items is left to DrawPageItem, and its result is returned as is.
        return DrawPageItem(lParam);
    case WM_TIMER:
        OnTimer();
        return 0;
    case WM_COMMAND:
        if (!info || !IsClick(wParam))
            return 0;
        // Only Close and Help can be clicked here, because Back and Next never get enabled.
        HandleCommonButton(reinterpret_cast<HWND>(lParam), info->closeButton, info->helpButton);
        return 0;
    case WM_DESTROY:
        DetachPage(&step4Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
