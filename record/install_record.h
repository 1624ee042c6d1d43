// The install record: what this program is and where the pack's install lives, worked
// out once when the program starts, in either mode, and read from here by the install,
// its rollback, the Programs and Features entry and the uninstaller. No Windows types
// here.
#pragma once
#include <stddef.h>

#include "base/text.h"
#include "record/version_text.h"

struct Failure;

#define PRODUCT_NAME "Lumivue Effects Pack"
#define INSTALL_LOG_NAME "install.log"
#define UNINSTALLER_NAME "uninstall.exe"
// Below HKEY_LOCAL_MACHINE: one key per installed program, the pack's among them.
#define UNINSTALL_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"

enum {
    RECORD_PATH_SIZE = PATH_SIZE,  // every path must fit the system's calls
    MAX_VOLUME_NAME = 100,         // characters; longer is refused: the name makes a folder and a registry key
    VOLUME_NAME_SIZE = 3 * MAX_VOLUME_NAME + 1,  // in UTF-8
    // "<product> - <volume>": at most 123 characters, well inside a key name's 255.
    ENTRY_NAME_SIZE = sizeof PRODUCT_NAME + 3 + VOLUME_NAME_SIZE,
};

struct InstallRecord {
    // This program: its file (as the system names it, in the process's code page), the
    // folder it runs from (no trailing "\") and its file name, which selects the mode.
    char ownPath[RECORD_PATH_SIZE];
    char sourceFolder[RECORD_PATH_SIZE];
    char fileName[RECORD_PATH_SIZE];
    char volumeName[VOLUME_NAME_SIZE];  // from the setup file
    char packVersion[VERSION_TEXT_SIZE];  // from the setup file; empty when it gives none

    // The pack's entry in Programs and Features, "<product> - <volume>", and its key.
    char entryName[ENTRY_NAME_SIZE];
    char entryKey[sizeof UNINSTALL_KEY + ENTRY_NAME_SIZE];
    // <Program Files>\Vantorix\<entryName>, where only administrators could ever write (its
    // parents too): the entry's uninstaller, its setup file and its own log. Both are empty
    // when the path would not fit.
    char programFiles[RECORD_PATH_SIZE];  // the folder it is trusted from
    char entryFolder[RECORD_PATH_SIZE];
    char entryLog[RECORD_PATH_SIZE];
    // Where earlier versions kept an entry's files (Vantorix\Uninstall\<entryName> in the
    // common application data folder): any user may have made or shaped it, so what it
    // holds is read like the pack's log, and the next copy run moves the entry away from it.
    char legacyFolder[RECORD_PATH_SIZE];
    char legacyLog[RECORD_PATH_SIZE];
    // This program runs from entryFolder, or from legacyFolder: that folder's log is the
    // only one it reads.
    int fromEntryFolder;
    int fromLegacyFolder;

    // The pack's folder and its log: the source folder; empty for the entry's uninstaller.
    char packFolder[RECORD_PATH_SIZE];
    char packLog[RECORD_PATH_SIZE];

    // The shared effect folders and the folder they are trusted from (empty when unknown).
    char commonData[RECORD_PATH_SIZE];
    char sharedStyles[RECORD_PATH_SIZE];
    char sharedTransitions[RECORD_PATH_SIZE];
};

// The first step, at start-up: this program's own file from its path as the system gives
// it (UTF-16). Returns 1; 0 when the path has no exact form in the process's code page,
// or does not fit: then ownPath and sourceFolder hold it with "?" for each character
// without a form (empty when it does not fit), and GetLastError() tells which.
int SetOwnPath(InstallRecord* record, const wchar_t* modulePath);

// The second, once the setup file has given volumeName: everything else. Returns 1; 0
// with failure set for a box when the Program Files folder could not be looked up (the
// record is whole all the same: C:\Program Files stands in).
int CompleteInstallRecord(InstallRecord* record, Failure* failure);

// The folders the entry named entryName (any volume's) keeps its files in, formed from the
// record's roots: its own (folder) and an earlier version's (legacyFolder), each of
// RECORD_PATH_SIZE bytes, each empty when it does not fit.
void EntryFoldersOf(const InstallRecord& record, const char* entryName, char* folder, char* legacyFolder);
// <folder>\install.log. Returns 0 (out empty) when folder is empty or the path does not fit.
int LogPathIn(const char* folder, char* out, size_t size);
