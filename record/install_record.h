// The install record: what this program is and where the pack's install lives, worked
// out once when the program starts, in either mode, and read from here by the install,
// its rollback, the Programs and Features entry and the uninstaller. No Windows types
// here.
#pragma once
#include <stddef.h>

struct Failure;

#define PRODUCT_NAME "Lumivue Effects Pack"
#define INSTALL_LOG_NAME "install.log"
#define UNINSTALLER_NAME "uninstall.exe"
// Below HKEY_LOCAL_MACHINE: one key per installed program, the pack's among them.
#define UNINSTALL_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"

enum {
    RECORD_PATH_SIZE = 260,  // MAX_PATH: every path must fit the system's calls
    MAX_VOLUME_NAME = 100,   // longer is refused: the name makes a folder and a registry key
    // "<product> - <volume>": at most 123 characters, well inside a key name's 255.
    ENTRY_NAME_SIZE = sizeof PRODUCT_NAME + 3 + MAX_VOLUME_NAME,
};

struct InstallRecord {
    // This program: its file (as the system names it, in the process's code page), the
    // folder it runs from (no trailing "\") and its file name, which selects the mode.
    char ownPath[RECORD_PATH_SIZE];
    char sourceFolder[RECORD_PATH_SIZE];
    char fileName[RECORD_PATH_SIZE];
    char volumeName[MAX_VOLUME_NAME + 1];  // from the setup file

    // The pack's entry in Programs and Features, "<product> - <volume>", and its key.
    char entryName[ENTRY_NAME_SIZE];
    char entryKey[sizeof UNINSTALL_KEY + ENTRY_NAME_SIZE];
    // <common application data>\Vantorix\Uninstall\<entryName>, which only administrators
    // can write: the entry's uninstaller, its setup file and its copy of the log. Both are
    // empty when the path would not fit.
    char entryFolder[RECORD_PATH_SIZE];
    char entryLog[RECORD_PATH_SIZE];

    // The pack's folder and its log: the source folder, but for an uninstaller run from
    // the entry's folder, where the install was made from (the entry's InstallLocation;
    // empty when it has none).
    char packFolder[RECORD_PATH_SIZE];
    char packLog[RECORD_PATH_SIZE];
    int fromEntryFolder;  // the program runs from entryFolder

    // The shared effect folders and the folder they are trusted from (empty when unknown).
    char commonData[RECORD_PATH_SIZE];
    char sharedStyles[RECORD_PATH_SIZE];
    char sharedTransitions[RECORD_PATH_SIZE];

    // The log that earlier versions kept in <Program Files>\Vantorix\<entryName>, a folder
    // this program never makes: a rollback deletes one left there (empty when it would
    // not fit).
    char programFilesLog[RECORD_PATH_SIZE];
};

// The first step, at start-up: this program's own file from its path as the system gives
// it (UTF-16). Returns 1; 0 when the path has no exact form in the process's code page,
// or does not fit: then ownPath and sourceFolder hold it with "?" for each character
// without a form (empty when it does not fit), and GetLastError() tells which.
int SetOwnPath(InstallRecord* record, const wchar_t* modulePath);

// The second, once the setup file has given volumeName: everything else. In uninstall
// mode an uninstaller in the entry's folder takes the pack folder from the entry. Returns
// 1; 0 with failure set for a box when the Program Files folder could not be looked up
// (the record is whole all the same: C:\Program Files stands in).
int CompleteInstallRecord(InstallRecord* record, int uninstallMode, Failure* failure);

// <commonData>\Vantorix\Uninstall\<entryName>: the folder of any volume's entry. Returns 0
// when it does not fit size or MAX_PATH.
int EntryFolderOf(const char* commonData, const char* entryName, char* out, size_t size);
// <folder>\install.log. Returns 0 (out empty) when folder is empty or the path does not fit.
int LogPathIn(const char* folder, char* out, size_t size);
