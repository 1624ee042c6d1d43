// What every wizard page shares: its kind (class, buttons, handlers), its record hung
// on its window, the one window procedure, the paint frame, and how a page tells the
// frame that it is done. Which page follows is the frame's business.
#pragma once
#include <windows.h>

#include "engine/run.h"
#include "record/install_record.h"
#include "ui/buttons.h"
#include "ui/readable.h"

// What the frame gives every page; it outlives the pages.
struct PageContext {
    const InstallRecord* record;  // the volume's name, the pack's folder (license.txt)
    const char* helpPath;
    const RunSetup* run;          // what the space check counts and the installing page copies
    int passive;                  // progress only: every button disabled but the one that cancels
};

// What a page tells the frame with WM_PAGE_DONE (wParam); for PAGE_FAILED, lParam is
// the const Failure* to show.
enum PageOutcome {
    PAGE_NEXT = 1,
    PAGE_BACK,
    PAGE_FAILED,
    PAGE_CLOSE,
};
enum { WM_PAGE_DONE = WM_APP + 1 };

// What a button does when clicked.
enum ButtonAction {
    ACTION_NONE,
    ACTION_NEXT,
    ACTION_BACK,
    ACTION_CLOSE,
    ACTION_HELP,
    ACTION_OWN,  // the page's own: its kind's click handler
};

enum {
    MAX_PAGE_BUTTONS = 4,
    MAX_PAGE_READABLES = 8,  // the texts a page paints, and its progress bar
    BUTTON_WIDTH = 80,
    BUTTON_HEIGHT = 23,
    BUTTON_FOCUSED = 1,   // takes the focus when the page opens
    BUTTON_DISABLED = 2,
    BUTTON_CANCELS = 4,   // in a run of progress only, the one button enabled: it closes the wizard
};

// One button of the page's row, whose tops are at H - 30: at x from the left edge, or
// from the right edge when x is negative. Sizes and places are pixels at 96 DPI, scaled
// to the page's DPI.
struct PageButton {
    const char* text;
    int x;
    ButtonAction action;
    int flags;
};

struct PageRecord;
class PagePainter;

// One kind of page. Every handler but paint may be null.
struct PageKind {
    const char* className;
    size_t recordSize;                     // of the page's record, which begins with a PageRecord
    PageButton buttons[MAX_PAGE_BUTTONS];  // in Tab order; a null text ends the row
    void (*create)(PageRecord* page);      // its own controls, once the buttons are made
    void (*shown)(PageRecord* page);       // once it is shown: the run it starts
    void (*paint)(PageRecord* page, PagePainter& painter);
    void (*timer)(PageRecord* page);
    void (*destroy)(PageRecord* page);
    void (*rescale)(PageRecord* page);     // lays its own controls out at the page's DPI (made, or changed)
    void (*click)(PageRecord* page, int button);  // an ACTION_OWN button (its place in the row)
};

// Every page's record begins so; a page that keeps more derives from it.
struct PageRecord {
    const PageKind* kind;
    const PageContext* context;
    const char* argument;  // the failure page's message, during creation only
    HWND window;
    int created;           // WM_CREATE is through: from then on the window owns the record
    int dpi;               // the page's controls are laid out and it is painted at this DPI
    HWND buttons[MAX_PAGE_BUTTONS];
    TabChain tabChain;     // the buttons, in Tab order
    // A stand-in for each text (and bar) the page paints, in the order it paints them,
    // which screen readers read; made and named as it paints.
    HWND readables[MAX_PAGE_READABLES];
};

// The destroy handler of a page whose record keeps one drawing object of its own (a
// picture, a font) in field: the object goes with the page.
template <class Record, class Object, Object Record::*field>
void DeletePageObject(PageRecord* page)
{
    if (Object object = static_cast<Record*>(page)->*field)
        DeleteObject(object);
}

// Creates the page of that kind (its class registered first) over the frame's client
// area, with argument for its creation. Returns the page, or null after the error box.
HWND OpenPage(const PageKind* kind, HWND frame, const PageContext* context, const char* argument);
// The page's record; null for a window that is not a page.
PageRecord* GetPageRecord(HWND page);
// Tells the frame; it replaces the page, so the caller touches nothing of it afterwards.
void EndPage(PageRecord* page, PageOutcome outcome, const struct Failure* failure = nullptr);
// The frame has moved to a monitor of another DPI and taken its new size: the page fills
// its client area again, lays its controls out at dpi and repaints.
void RescalePage(HWND page, int dpi);

// The paint frame of a page: the page's font and transparent text, drawing the 96-DPI
// layout at the page's DPI. Its own paint (dc null: BeginPaint, ended by the
// destructor), or into a dc lent for it: a stand-in's, whose place in the page is
// origin. Where it names, each text it draws names its stand-in (made on the way; those
// it no longer draws go at the end).
class PagePainter {
public:
    explicit PagePainter(PageRecord* page, HDC lent = nullptr, POINT origin = POINT{0, 0}, bool names = true);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Separator and header band; afterwards the text colour is the button text's and
    // the page's font is selected again.
    void Header(const char* title, const char* subtitle);
    // DrawTextA of text in the rectangle, in font when one is given.
    void Text(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font = nullptr);
    // The same, read out as it appears (a failure's reason).
    void Alert(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font = nullptr);
    // Names the progress bar drawn in the rectangle: percent done, read as words.
    void Progress(const char* words, int percent, int left, int top, int right, int bottom);

    HDC dc;
    int width;   // of the page at 96 DPI: the units of every drawing call
    int height;

private:
    void Name(const char* text, int left, int top, int right, int bottom, ReadableRole role, int percent = 0,
              int announce = 0);
    void Draw(const char* text, int left, int top, int right, int bottom, UINT flags, HFONT font);

    PageRecord* page_;
    HDC lent_;
    bool names_;
    int named_ = 0;
    HGDIOBJ keptFont_;
    PAINTSTRUCT paint_;
};
