// The pack's help page. It lies in a folder any user can write, so an elevated program
// must not open it with its own rights: the desktop's shell opens it, as the signed-in
// user.
#pragma once
#include <windows.h>

// Opens the document with the shell's "open" verb: elevated, through the desktop's
// shell or not at all (a diagnostic line says why); else from this process. Failures
// show no box. Returns 1.
int OpenHelp(HWND owner, const char* path);
