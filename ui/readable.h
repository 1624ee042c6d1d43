// What a screen reader reads of a page that paints its own texts: a readable stand-in, a
// child window over each text (or the progress bar) whose name is the text and whose
// pixels its page paints, as if it were not there. Accessibility clients (Windows'
// oleacc, which screen readers ask) read its name, role and value.
#pragma once
#include <windows.h>

// What a stand-in reads as.
enum ReadableRole {
    READ_AS_TEXT,      // static text
    READ_AS_PROGRESS,  // a progress indicator, valued "<n>%"
    READ_AS_PAGE,      // a page of the wizard (a property page): what its stand-ins read is its text
};

// Sent by a stand-in to its page to paint: wParam is the stand-in's HDC, lParam the
// stand-in. The page paints itself into the dc as it would into its own.
enum { WM_PAINTREADABLE = WM_APP + 0x41 };

// A stand-in of the role over rectangle (the page's pixels), nameless until ReadAs; null
// when the platform refuses it (the page then is only painted, as before).
HWND MakeReadable(HWND page, ReadableRole role, const RECT& rectangle);
// The stand-in's role, to tell whether it still stands for the same thing.
ReadableRole RoleOf(HWND readable);
// Names it text (and for a progress indicator, values it percent), told to screen
// readers as it changes; a change that follows another within a quarter of a second
// waits for a later call, so a fast copy is not read out file by file. announce: the
// text is read out as it appears (a failure's reason).
void ReadAs(HWND readable, const char* text, int percent = 0, int announce = 0);
// The object that accessibility clients read for window (WM_GETOBJECT's answer): the
// standard one, with the role's role and value. 0 when the client asked for another
// object, or it cannot be made.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, ReadableRole role);
