// Support for tests that run under Wine against the real platform: temporary folders
// and packs, registry seeding, launching the built executable, reading and answering
// its message boxes, and typing into its windows.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "program_version.h"

namespace lvfx {

// ---- files ----------------------------------------------------------------------

// A fresh folder under the system's temporary folder, deleted with all it holds.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "lvfx");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Join(const std::string& relative) const { return path_ + "\\" + relative; }
    // Writes bytes exactly as given, creating missing parent folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::string path_;
};

// A pack folder as a publisher ships it: "setup.lvf" (and whatever the test adds).
class TempPack : public TempFolder {
public:
    explicit TempPack(const std::string& setupText = "volumeName=Volume 3\r\n");
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// A file of that size without writing its bytes: sparse where the file system allows
// it (Wine's always does). Quick to make, as slow to copy as any other.
void WriteSparseFile(const std::string& path, unsigned long long bytes);
// Entry names of a folder in the order the file system returns them, as the engine
// sees them (names starting with "." left out).
std::vector<std::string> EntryOrder(const std::string& folder);
// Names of the entries of a folder, "." and ".." too, each followed by "|", for
// "nothing changed" checks.
std::string Listing(const std::string& folder);
// 1 when the folder holds a temporary file of the installer ("~lvfx..." ".tmp").
bool HoldsTemporaryFile(const std::string& folder);
// The common application data folder, under which the host reads shared effects.
std::string CommonData();
// 0 for a file that is not there.
unsigned long long FileSize(const std::string& path);
bool PathExists(const std::string& path);
void CreateFolders(const std::string& path);
void DeleteTree(const std::string& path);

// ---- registry -------------------------------------------------------------------

void SetRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                       DWORD type = REG_SZ);
void SetRegistryDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
// view: KEY_WOW64_32KEY or KEY_WOW64_64KEY for that registry view, 0 for the process's own.
void CreateRegistryKey(HKEY root, const std::string& key, REGSAM view = 0);
void DeleteRegistryTree(HKEY root, const std::string& key, REGSAM view = 0);
bool RegistryKeyExists(HKEY root, const std::string& key);
bool RegistryValueExists(HKEY root, const std::string& key, const std::string& name);
// A REG_SZ value's text ("<no text NAME>" otherwise); a REG_DWORD's number (all bits
// set otherwise).
std::string RegistryText(HKEY root, const std::string& key, const std::string& name);
DWORD RegistryNumber(HKEY root, const std::string& key, const std::string& name);

// The pack's entry in Programs and Features, for a pack of "Volume 3" installed from
// packFolder: it runs the uninstaller kept in UninstallFolder() (in Program Files), beside its setup file and
// its copy of the pack's log.
extern const std::string kUninstallEntryKey;
std::string UninstallFolder();
// Where the registry says Program Files is.
std::string ProgramFiles();
void ExpectUninstallEntry(const std::string& packFolder, DWORD kilobytes,
                          const std::string& version = PROGRAM_VERSION);
// Takes away what installs of the real executable leave: host registrations, the
// Vantorix folder in the common application data folder, the entries of volumes 3 and 4.
void ClearInstalledPacks();

// Saves a value (or its absence) and puts it back when the test ends.
class RegistryValueGuard {
public:
    RegistryValueGuard(HKEY root, std::string key, std::string name);
    ~RegistryValueGuard();

private:
    HKEY root_;
    std::string key_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

// The host application's installation list under HKEY_CLASSES_ROOT: an installation
// folder (ending in "\") is registered as a subkey with every "\" written as "$".
enum class Edition { Kestavo, Orlen };
void RegisterHostInstallation(Edition edition, const std::string& folder, REGSAM view = 0);
// An installation in folder (no trailing "\") with its executable and version file,
// registered as the probe finds it.
void RegisterHost(Edition edition, const std::string& folder, const char* version);
// In both registry views.
void ClearHostInstallations();

// ---- the built executable -------------------------------------------------------

// The product executable (or another built program, by name) beside the test
// executables, of this build's architecture.
std::string ProductPath(const char* name = "setup.exe");
// The 32-bit setup.exe that ships: ProductPath() in the 32-bit build, the 32-bit
// build's file when the tests run on a 64-bit build.
std::string ShippedPath();

class ProductRun {
public:
    // Copies the product into folder under fileName and starts it there with the
    // arguments, or from startFolder when given (another view of the same folder: a
    // read-only drive). The program's path stands in quotes on the command line, or
    // bare as some tools write it.
    // program: another build of the product to copy instead; currentFolder: its current
    // folder, when not the one it starts from.
    ProductRun(const std::string& folder, const std::string& fileName, const std::string& arguments = "",
               const std::string& startFolder = "", bool quoted = true, const std::string& program = "",
               const std::string& currentFolder = "");
    ~ProductRun();  // ends the process if the test left it running
    ProductRun(const ProductRun&) = delete;
    ProductRun& operator=(const ProductRun&) = delete;

    DWORD Pid() const { return pid_; }
    HANDLE Process() const { return process_; }
    // Waits for the end; false on time-out. exitCode receives the process's code.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);
    bool Running() const;
    // Ends the process abruptly, as a crash or a power cut would, and waits for it.
    void Kill();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// The self-removal script "unlvfx.bat" in the Windows folder.
// Those still there (each run's has a name of its own).
std::vector<std::string> Scripts();
// Waits until no script of an earlier uninstall still runs (it would read the next
// one's lines), and removes one that never ran.
void EndUninstallScript();

// Runs the product silently (the arguments hold /S), watching all along that it makes no
// window; returns its exit code (0xDEAD when it did not end in 30 s).
DWORD RunSilently(const std::string& folder, const std::string& fileName, const std::string& arguments,
                  bool quoted = true, const std::string& program = "");

// ---- links ----------------------------------------------------------------------

// Makes link a symbolic link to target (both Windows paths inside the prefix), as a
// standard user's junction would stand there: Wine shows it as a folder with the
// reparse-point attribute when target is a folder, and hides a link to a file.
bool MakeLink(const std::string& link, const std::string& target);
// Removes the link itself (Windows' calls would not, or would empty what it points to).
void RemoveLink(const std::string& link);
// A Unix tool of /bin run with the arguments (each quoted), waited for; and the Unix path
// of a Windows path, by Wine's own mapping.
void RunUnixTool(const char* tool, const std::vector<std::string>& arguments);
std::string UnixPath(const std::string& path);

// ---- windows and message boxes --------------------------------------------------

// A visible top-level window of the process with the class (and title, when given).
HWND WaitForTopWindow(DWORD pid, const char* className, DWORD timeoutMs, const char* title = nullptr);
std::string WindowText(HWND window);
std::string ClassName(HWND window);

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // IDOK, IDYES, IDNO... present in the box
};

// Waits for a message box of the process (the caller's own process works too).
bool WaitForMessageBox(DWORD pid, DWORD timeoutMs, MessageBoxInfo* box);
// Clicks one of the box's buttons (IDOK, IDYES, IDNO).
void AnswerMessageBox(HWND box, int button);
// Waits for the process's question, answers Yes and waits for the box that follows,
// each within timeoutMs; false when either did not come. The question goes to question
// when given.
bool AnswerYesThenWaitForTheNextBox(DWORD pid, DWORD timeoutMs, MessageBoxInfo* next,
                                    MessageBoxInfo* question = nullptr);
// Polls until no message box of the process is shown.
bool NoMessageBox(DWORD pid, DWORD waitMs);

// Answers the next message box of this process from another thread, so that code
// under test can call ShowError or MessageBox in-process.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button, DWORD timeoutMs = 10000);
    ~BoxAnswerer();
    // Waits for the box to have been seen and answered; returns what it showed.
    MessageBoxInfo Result();

private:
    struct State;
    State* state_;
};

// ---- the wizard of the real executable ------------------------------------------

// The page window of that class inside the frame, once it is shown with its buttons
// (null on time-out).
HWND WaitForPage(HWND frame, const char* className, DWORD timeoutMs = 20000);
// Presses Enter in the frame: its page's default button.
void PressEnter(HWND frame);
// Welcome, terms, space check and ready, each left by Enter on its default button;
// returns with the copy started.
void WalkToTheCopy(HWND frame);

// ---- keyboard -------------------------------------------------------------------

// Brings the window to the foreground and types a key with modifiers held.
bool ActivateWindow(HWND window);
void PressKey(WORD key, bool alt = false, bool shift = false);

// Polls cond every few milliseconds until it holds or the time runs out.
template <class Cond>
bool WaitUntil(Cond cond, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (cond())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(10);
    }
}

}  // namespace lvfx
