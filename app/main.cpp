// Program entry: the start-up sequence, the mode decision and the message loop.
#include <windows.h>

#include "app/installer_state.h"
#include "app/setup_file.h"
#include "app/startup.h"
#include "app/text.h"
#include "hosts/host_probe.h"
#include "ui/error_box.h"
#include "ui/fonts.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    if (!ClaimTheOnlyRun())
        return 0;
    if (!AllocateInstallerState(instance)) {
        ShowError("Could not allocate ifs");
        QuitInstaller();
        return 0;
    }
    InstallerState* state = installerState;

    char fileName[1024];
    GetModuleFileNameA(instance, state->sourceFolder, sizeof state->sourceFolder);
    state->sourceFolder[sizeof state->sourceFolder - 1] = '\0';  // older systems leave a full buffer open
    SplitModulePath(state->sourceFolder, fileName, sizeof fileName);
    CopyText(state->programName, sizeof state->programName, "Lumivue Effects Pack");

    if (!ReadSetupFile()) {
        ReleaseInstallerState();
        return 0;
    }
    InitCommonControlLibrary();
    windowAtom = GlobalAddAtomA("windowAtom");
    tabChainAtom = GlobalAddAtomA("tabChainAtom");
    CreateFonts();
    SetDefaultInstallFolder();
    Trace("Installing From: %s", state->sourceFolder);
    Trace("Program Name: %s", fileName);
    Trace("Checking Lumivue Installations");
    FindHostInstallations();
    FormatText(state->helpPath, sizeof state->helpPath, "%s\\help\\index.html", state->sourceFolder);

    if (EqualsIgnoringAsciiCase(fileName, "uninstall.exe"))
        RunUninstallMode();
    else
        RunInstallMode();

    int exitCode = RunMessageLoop();
    EndRun();
    return exitCode;
}
