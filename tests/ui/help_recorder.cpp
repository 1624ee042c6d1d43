// Stands for the user's browser in the help tests: opened on a document, it writes the
// id of the process that started it into the document's name + ".opened".
#include <windows.h>
#include <tlhelp32.h>

#include <stdio.h>

#include <string>

int main(int argc, char** argv)
{
    DWORD parent = 0;
    HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(processes, &entry); more; more = Process32Next(processes, &entry))
        if (entry.th32ProcessID == GetCurrentProcessId())
            parent = entry.th32ParentProcessID;
    CloseHandle(processes);
    FILE* record = argc > 1 ? fopen((std::string(argv[1]) + ".opened").c_str(), "w") : nullptr;
    if (!record)
        return 1;
    fprintf(record, "%lu\n", parent);
    return fclose(record) != 0;
}
