// The pack's entry in Windows' list of installed programs (Programs and Features), and
// the folder it runs the uninstaller from: written after a successful install, removed
// by the uninstaller. Its key is
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<programName> - <volumeName>"
// under HKEY_LOCAL_MACHINE.
#pragma once
#include <stddef.h>

// "<programName> - <volumeName>" in out. Returns 0 when it does not fit, or is longer
// than a registry key name may be (a cut name could name another product's key).
int EntryName(const char* programName, const char* volumeName, char* out, size_t size);
// The folder that keeps an install's own uninstaller, setup file and log, where only
// administrators can write: <common application data>\Vantorix\Uninstall\<entryName>.
// Returns 0 when it cannot be formed.
int UninstallFolderOf(const char* entryName, char* out, size_t size);
// The pack folder the entry's install was made from (its InstallLocation). Returns 0
// when the entry has none.
int InstalledFrom(const char* entryName, char* out, size_t size);

// Writes the entry of the pack programName - volumeName installed from sourceFolder.
// This program is first copied as uninstall.exe into the entry's uninstall folder
// (which the copy run made, with its log), beside a setup file that names the volume:
// the entry runs that copy, which no user can replace, and it works whatever becomes of
// the pack folder. Values: DisplayName, UninstallString (the quoted uninstaller),
// QuietUninstallString (the same and " /S"), Publisher, DisplayIcon, InstallLocation
// (sourceFolder), EstimatedSize (KB of the files the log lists that exist), NoModify and
// NoRepair. Returns 1, 0 when not written (with a diagnostic line).
int WriteUninstallEntry(const char* programName, const char* volumeName, const char* sourceFolder);

// Deletes the pack's entries under HKEY_LOCAL_MACHINE, named "<programName> - <volumeName>":
// the values DisplayName and UninstallString of its uninstall key, that key, and its
// value under "SOFTWARE\Vantorix Media Sources". A name too long for its buffer, or
// for a registry key name, is not used. Returns 1.
int RemoveRegistryEntries(const char* programName, const char* volumeName);
