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

int AnyHostRuns()
{
    static RunningHosts running;  // large: kept off the stack
    FindRunningHosts(&running);
    return running.count > 0;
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

// Asks the host to close; returns its process, to wait for (null when it has gone, or
// its number now names another program), with *unknown set when it cannot be opened.
static HANDLE AskHostToClose(const RunningHost& host, int* unknown)
{
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, host.pid);
    if (!process) {
        *unknown = *unknown || GetLastError() != ERROR_INVALID_PARAMETER;  // else gone already
        return nullptr;
    }
    // Its number may have passed to another program since it was found: asked only when
    // it is still Lumivue.
    if (!InstallationRunning(process)) {
        CloseHandle(process);
        return nullptr;
    }
    CloseRequest request = {host.pid, 0};
    EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&request));
    Trace("Asked %s (process %lu) to close: %d windows", host.image, host.pid, request.asked);
    return process;
}

void AskRunningHostsToClose(const RunningHosts& hosts)
{
    int unknown = 0;
    for (size_t i = 0; i < hosts.count; ++i) {
        if (HANDLE process = AskHostToClose(hosts.hosts[i], &unknown))
            CloseHandle(process);
    }
}

int CloseRunningHosts(const RunningHosts& hosts, unsigned long timeoutMs)
{
    HANDLE processes[MAX_RUNNING_HOSTS];
    DWORD count = 0;
    int unknown = 0;
    for (size_t i = 0; i < hosts.count; ++i) {
        if (HANDLE process = AskHostToClose(hosts.hosts[i], &unknown))
            processes[count++] = process;
    }
    int ended = !unknown;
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

void TraceRunningHosts(const RunningHosts& hosts)
{
    char names[2048];
    NameRunningHosts(hosts, names, sizeof names);
    Trace("Lumivue is running: %s", names);
}
