// The terms page: "license.txt" in a read-only rich edit box; "I Agree" leads on.
#include <richedit.h>

#include "app/installer_state.h"
#include "app/installer_window.h"
#include "app/text.h"
#include "pages/page.h"
#include "pages/page_records.h"
#include "pages/pages.h"
#include "ui/error_box.h"

HWND step2Window;
static PageKind step2Kind = {"step2WindowClass", Step2WindowProc, 0, &step2Window};

// At most 40,000 bytes of the terms are read; the rest of a longer file is not shown.
static const DWORD kTermsLimit = 40000;

HWND CreateStep2Window(HWND frame)
{
    // As on the welcome page, no window is made when the record cannot be.
    void* record = NewPageRecord(&step2Kind, sizeof(Step2WindowInfo));
    return record ? OpenPage(&step2Kind, frame, record) : nullptr;
}

// Inserts the first bytes of "license.txt" into the box, as they are.
static void LoadTerms(HWND termsBox)
{
    char path[1024];
    FormatText(path, sizeof path, "%s\\license.txt", installerState->sourceFolder);
    // Share mode 0: the open fails while another handle to the file is open.
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A missing file leaves the box empty and the page goes on.
        Trace("Failed to license load file (ok if not a production build)");
        return;
    }
    // One byte more than the read limit, for the terminating NUL.
    char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, kTermsLimit + 1));
    DWORD read = 0;
    // A failed read counts as an empty file: the box gets an empty text.
    if (text && !ReadFile(file, text, kTermsLimit, &read, nullptr))
        read = 0;
    CloseHandle(file);
    // The file is closed first, so it is released even when the buffer could not be had.
    if (!text)
        return;
    text[read] = '\0';  // a NUL inside the file ends the text there
    SendMessageA(termsBox, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    // Insertion leaves the box scrolled to the end; the reader starts at the top.
    SendMessageA(termsBox, EM_SETSEL, 0, 0);
    SendMessageA(termsBox, EM_SCROLLCARET, 0, 0);
    HeapFree(GetProcessHeap(), 0, text);
}

static void OnCreate(HWND page, LPARAM lParam)
{
    Step2WindowInfo* info = AttachPage<Step2WindowInfo>(&step2Kind, page, lParam);
    RECT client;
    GetClientRect(page, &client);
    info->helpButton = CreateRowButton(page, "Help", 6, client.bottom);
    info->backButton = CreateRowButton(page, "Back", client.right - 172, client.bottom);
    info->agreeButton = CreateRowButton(page, "I Agree", client.right - 86, client.bottom);
    info->closeButton = CreateRowButton(page, "Close", client.right - 286, client.bottom);
    // The box spans the page's full width from y 62 to y 289, above the button row.
    info->termsBox = CreateWindowExA(0, "RichEdit", "",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                     0, 62, client.right, 227, page, nullptr, installerState->instance, nullptr);
    SendMessageA(info->termsBox, WM_SETFONT, reinterpret_cast<WPARAM>(installerState->normalFont), TRUE);
    // Windows' default limit is 32,767 characters: the terms would be cut.
    SendMessageA(info->termsBox, EM_EXLIMITTEXT, 0, kTermsLimit + 1);
    // Must follow the limit: loaded before it, text past the default limit would be cut.
    LoadTerms(info->termsBox);
    // Tab order is Help, Back, I Agree, Close, though on screen Close sits left of Back, at 286
    // pixels from the right edge against 172.
    const HWND order[] = {info->helpButton, info->backButton, info->agreeButton, info->closeButton};
    FillTabChain(&info->tabChain, info->tabEntries, order, 4);
    // I Agree takes the focus, so Enter on opening accepts the terms.
    SetFocus(info->agreeButton);
    ShowWindow(page, SW_SHOWNORMAL);
}

static void OnPaint(HWND page)
{
    // The page paints only its header; the box below draws itself.
    PagePainter painter(page, installerState->normalFont);
    char subtitle[1024];
    FormatText(subtitle, sizeof subtitle, "Terms of Use for %s", installerState->programName);
    painter.Header("License Agreement", subtitle);
}

LRESULT CALLBACK Step2WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Step2WindowInfo* info = static_cast<Step2WindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
    switch (message) {
    case WM_CREATE:
        OnCreate(window, lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DRAWITEM:
        return DrawPageItem(lParam);
    case WM_COMMAND: {
        if (!info || !IsClick(wParam))
            return 0;
        HWND control = reinterpret_cast<HWND>(lParam);
        if (HandleCommonButton(control, info->closeButton, info->helpButton))
            return 0;
        // Back returns to step 1; I Agree moves straight to step 4.
        if (control == info->backButton)
            SetInstallerStep(1);
        else if (control == info->agreeButton)
            SetInstallerStep(4);
        return 0;
    }
    case WM_DESTROY:
        // Nothing of its own to free: the box is a child window and is destroyed with the page.
        DetachPage(&step2Kind, window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
