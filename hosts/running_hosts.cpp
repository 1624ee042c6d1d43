#include "hosts/running_hosts.h"

#include <windows.h>
#include <tlhelp32.h>
#include <wchar.h>

#include "base/scoped.h"
#include "base/text.h"
#include "base/trace.h"
#include "hosts/host_probe.h"

enum { IMAGE_SIZE = 1024 };

// The installation whose lumivue.exe image is, file names compared as the system
// compares them (case ignored); null for none.
static const HostInstallation* InstallationOf(const wchar_t* image)
{
    for (const HostInstallation& installation : hostInstallations) {
        char path[PATH_SIZE];
        wchar_t wide[IMAGE_SIZE];
        if (installation.sku && FormatText(path, sizeof path, "%slumivue.exe", installation.path) &&
            MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide, IMAGE_SIZE) &&
            CompareStringOrdinal(wide, -1, image, -1, TRUE) == CSTR_EQUAL)
            return &installation;
    }
    return nullptr;
}

// The installation that the process runs from; null when it is none, or has ended.
static const HostInstallation* InstallationRunning(HANDLE process)
{
    wchar_t image[IMAGE_SIZE];
    DWORD length = IMAGE_SIZE;
    return QueryFullProcessImageNameW(process, 0, image, &length) ? InstallationOf(image) : nullptr;
}

void FindRunningHosts(RunningHosts* out)
{
    out->count = 0;
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        TraceError("The running programs could not be listed", GetLastError());
        return;
    }
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, L"lumivue.exe") != 0 || out->count == MAX_RUNNING_HOSTS)
            continue;
        ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        const HostInstallation* installation = process.Valid() ? InstallationRunning(process.Get()) : nullptr;
        if (!installation)
            continue;
        RunningHost& host = out->hosts[out->count++];
        host.pid = entry.th32ProcessID;
        FormatText(host.image, sizeof host.image, "%slumivue.exe", installation->path);
    }
}

struct CloseRequest {
    DWORD pid;
    int asked;
};

// Posts WM_CLOSE to a main window (shown, owned by no other) of the request's process.
static BOOL CALLBACK AskToClose(HWND window, LPARAM context)
{
    CloseRequest* request = reinterpret_cast<CloseRequest*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == request->pid && IsWindowVisible(window) && !GetWindow(window, GW_OWNER) &&
        PostMessageW(window, WM_CLOSE, 0, 0))
        ++request->asked;
    return TRUE;
}

int CloseRunningHosts(const RunningHosts& hosts, unsigned long timeoutMs)
{
    HANDLE processes[MAX_RUNNING_HOSTS];
    DWORD count = 0;
    int ended = 1;
    for (size_t i = 0; i < hosts.count; ++i) {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, hosts.hosts[i].pid);
        if (!process) {
            ended = ended && GetLastError() == ERROR_INVALID_PARAMETER;  // gone already
            continue;
        }
        // Its number may have passed to another program since it was found: asked only
        // when it is still Lumivue.
        if (!InstallationRunning(process)) {
            CloseHandle(process);
            continue;
        }
        CloseRequest request = {hosts.hosts[i].pid, 0};
        EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&request));
        Trace("Asked %s (process %lu) to close: %d windows", hosts.hosts[i].image, hosts.hosts[i].pid, request.asked);
        processes[count++] = process;
    }
    if (count > 0 && WaitForMultipleObjects(count, processes, TRUE, timeoutMs) >= WAIT_OBJECT_0 + count)
        ended = 0;
    while (count > 0)
        CloseHandle(processes[--count]);
    return ended;
}

void NameRunningHosts(const RunningHosts& hosts, char* text, size_t size)
{
    if (size > 0)
        text[0] = '\0';
    for (size_t i = 0; i < hosts.count; ++i) {
        char line[1100];
        FormatText(line, sizeof line, "%s%s (process %lu)", i ? "\r\n" : "", hosts.hosts[i].image, hosts.hosts[i].pid);
        AppendText(text, size, line);
    }
}
