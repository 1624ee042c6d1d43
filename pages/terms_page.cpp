// The terms page: "license.txt" in a read-only rich edit box; "I Agree" leads on.
#include <richedit.h>
#include <stdlib.h>
#include <string.h>

#include "base/code_page.h"
#include "base/safe_file.h"
#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "pages/pages.h"
#include "record/pack_files.h"
#include "ui/dpi.h"
#include "ui/fonts.h"

// Inserts the first bytes of "license.txt" into the box, in the program's code page
// (the file is in UTF-8 or in the machine's own code page).
static void LoadTerms(HWND termsBox, const char* sourceFolder)
{
    char path[1024];
    FormatText(path, sizeof path, "%s\\" TERMS_FILE_NAME, sourceFolder);
    // Shared for reading: start-up holds the file open, unchanged since it was checked.
    ScopedHandle file(LinkFreeBelow(sourceFolder, path)
                          ? OpenWithoutLink(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)
                          : INVALID_HANDLE_VALUE);
    if (!file.Valid()) {
        Trace("Failed to license load file (ok if not a production build)");
        return;
    }
    // Room for every byte to become three (a character of a one-byte code page in UTF-8).
    char* bytes = static_cast<char*>(malloc(4 * TERMS_LIMIT + 1));
    if (!bytes)
        return;
    char* text = bytes + TERMS_LIMIT;
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes, TERMS_LIMIT, &read, nullptr))
        read = 0;
    size_t length = strnlen(bytes, read);  // a NUL ends the text there
    // Cut at the limit, it must not lose its last character, and with it its UTF-8 form.
    if (read == TERMS_LIMIT)
        length = CompleteUtf8Length(bytes, length);
    DecodeFileText(bytes, length, text, 3 * TERMS_LIMIT + 1);
    SendMessageA(termsBox, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    // Insertion leaves the box scrolled to the end; the reader starts at the top.
    SendMessageA(termsBox, EM_SETSEL, 0, 0);
    SendMessageA(termsBox, EM_SCROLLCARET, 0, 0);
    free(bytes);
}

// The box between the header and the separator, in the page's font, both at the page's
// DPI; the font it had goes.
static void OnRescale(PageRecord* record)
{
    Step2WindowInfo* page = static_cast<Step2WindowInfo*>(record);
    RECT client;
    GetClientRect(page->window, &client);
    SetWindowPos(page->termsBox, nullptr, 0, Scaled(62, page->dpi), client.right, Scaled(227, page->dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT old = page->termsFont;
    page->termsFont = CreateNormalFont(page->dpi);
    SendMessageA(page->termsBox, WM_SETFONT, reinterpret_cast<WPARAM>(page->termsFont), TRUE);
    if (old)
        DeleteObject(old);
}

static void OnCreate(PageRecord* record)
{
    Step2WindowInfo* page = static_cast<Step2WindowInfo*>(record);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page->window, GWLP_HINSTANCE));
    page->termsBox = CreateWindowExA(0, "RichEdit", "",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                     0, 0, 0, 0, page->window, nullptr, instance, nullptr);
    OnRescale(page);
    // Windows' default limit is 32,767 characters: the terms would be cut.
    SendMessageA(page->termsBox, EM_EXLIMITTEXT, 0, TERMS_LIMIT + 1);
    LoadTerms(page->termsBox, page->context->record->sourceFolder);
}

static void OnPaint(PageRecord*, PagePainter& painter)
{
    char subtitle[1024];
    FormatText(subtitle, sizeof subtitle, "Terms of Use for %s", PRODUCT_NAME);
    painter.Header("License Agreement", subtitle);
}

const PageKind termsPage = {
    "step2WindowClass",
    sizeof(Step2WindowInfo),
    {{"&Help", 6, ACTION_HELP, 0},
     {"&Back", -172, ACTION_BACK, 0},
     {"I &Agree", -86, ACTION_NEXT, BUTTON_FOCUSED},
     {"&Close", -286, ACTION_CLOSE, 0}},
    // The box goes with the page, right after it, and draws nothing more: its font goes too.
    OnCreate, nullptr, OnPaint, nullptr, DeletePageObject<Step2WindowInfo, HFONT, &Step2WindowInfo::termsFont>,
    OnRescale,
    nullptr,  // click
};
