// The pack's entry in Windows' list of installed programs (Programs and Features):
// written after a successful install, removed by the uninstaller. Its key is
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<programName> - <volumeName>"
// under HKEY_LOCAL_MACHINE.
#pragma once

// Writes the entry of the pack programName - volumeName in sourceFolder: DisplayName,
// UninstallString (the quoted uninstall.exe beside setup.exe), QuietUninstallString (the
// same and " /S"), Publisher, DisplayIcon, InstallLocation, EstimatedSize (KB of
// bytesInstalled), NoModify and NoRepair. When uninstall.exe is missing there, this program is copied there
// under that name first, so that the entry works. Returns 1, 0 when not written.
int WriteUninstallEntry(const char* programName, const char* volumeName, const char* sourceFolder,
                        unsigned long long bytesInstalled);

// Deletes the pack's entries under HKEY_LOCAL_MACHINE, named "<programName> - <volumeName>":
// the values DisplayName and UninstallString of its uninstall key, that key, and its
// value under "SOFTWARE\Vantorix Media Sources". A name too long for its buffer, or
// for a registry key name, is not used. Returns 1.
int RemoveRegistryEntries(const char* programName, const char* volumeName);
