// The program's exit codes, for deployment tools: every run, with a window or without,
// ends with the one that tells its outcome. Windows Installer's numbers where it has one.
#pragma once

enum {
    EXIT_DONE = 0,
    EXIT_NO_SETUP_FILE = 10,       // setup.lvf is missing
    EXIT_NO_HOST = 11,             // no eligible Lumivue installation
    EXIT_NOTHING_TO_INSTALL = 12,  // the pack has nothing for the installations found
    EXIT_NOT_ENOUGH_SPACE = 13,    // a destination drive is too small
    EXIT_HOST_RUNNING = 14,        // Lumivue runs (and did not close): nothing was changed
    EXIT_NO_INSTALL_LOG = 20,      // uninstall: install.log is missing or unreadable
    EXIT_FILES_LEFT = 21,          // uninstall: files could not be removed (still listed)
    EXIT_USER_CANCELLED = 1602,    // the user closed the wizard before the end, or answered No
    EXIT_INSTALL_FAILED = 1603,    // the install failed and was rolled back
    EXIT_ALREADY_RUNNING = 1618,   // another run of this program is in progress
    EXIT_BAD_COMMAND_LINE = 1639,  // a switch not understood
};
