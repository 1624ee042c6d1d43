// The pack's entry in Windows' list of installed programs (Programs and Features), under
// HKEY_LOCAL_MACHINE at the record's entryKey, and the folder it runs the uninstaller
// from: written after a successful install, removed by the uninstaller.
#pragma once

struct InstallRecord;

// Writes the entry of the record's install. This program is first copied as
// uninstall.exe into the entry's folder (which the copy run made, with its log), beside a
// setup file that names the volume, each made new and renamed into place: the entry runs
// that copy, which no user can replace, and it works whatever becomes of the pack folder.
// An entry folder of an earlier version is removed afterwards: the entry has moved. Values: DisplayName, UninstallString
// (the quoted uninstaller), QuietUninstallString (the same and " /S"), Publisher,
// DisplayIcon, InstallLocation (the entry's folder), DisplayVersion (the pack's version,
// else the program's), VersionMajor, VersionMinor, InstallDate (yyyymmdd of the first
// install: a repair keeps it), EstimatedSize (bytes: what the entry's log lists, as the
// run counted it; in KB), NoModify and NoRepair. Returns 1, 0 when not written (with a
// diagnostic line).
int WriteUninstallEntry(const InstallRecord& record, unsigned long long bytes);

// Deletes the entry's files in folder (below root, held meanwhile): its setup file, its
// uninstaller unless that is the running program, and its log, last; then the folder,
// when that leaves it empty.
void RemoveEntryFolder(const char* root, const char* folder, int running);

// Deletes the pack's entries under HKEY_LOCAL_MACHINE: the values DisplayName and
// UninstallString of its key, that key, and its value under
// "SOFTWARE\Vantorix Media Sources". Returns 1.
int RemoveRegistryEntries(const InstallRecord& record);
