/*
 * Gives the tests plain file and folder helpers over the Windows and C file calls: whole-file
 * reads and writes, sparse files, folder listings, sizes and recursive deletion. TempFolder makes
 * a uniquely named folder under the temporary path, passes relative paths through Join to these
 * helpers, and deletes the whole tree in its destructor. TempPack adds the setup file a pack
 * needs. A failed read or listing comes back as an empty result, while failing to create a file
 * fails the test.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <shlobj.h>
#include <winioctl.h>

namespace lvfx {

std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    // A missing or unreadable file reads as empty, the same as an empty file.
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    fclose(file);
    return bytes;
}

void CreateFolders(const std::string& path)
{
    // Starts at 3 to skip the drive root: for "C:\a\b" it creates "C:\a" and then "C:\a\b". For a
    // folder that already exists CreateDirectoryA fails, and that result is ignored.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // Parent folders are made first, so a test can write "sub\file" into an empty folder.
    size_t slash = path.rfind('\\');
    if (slash != std::string::npos)
        CreateFolders(path.substr(0, slash));
    FILE* file = fopen(path.c_str(), "wb");
    // On failure the assertion returns from this helper before anything is written.
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void WriteSparseFile(const std::string& path, unsigned long long bytes)
{
    CreateFolders(path.substr(0, path.rfind('\\')));
    // Share mode 0 keeps other openers out while the size is set, and CREATE_ALWAYS replaces an
    // existing file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD returned;
    // The file is marked sparse before it grows, so extending it writes no data.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(bytes);
    // Moving the pointer to the wanted size and ending the file there sets its length without
    // writing a byte.
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

std::vector<std::string> EntryOrder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Skips ".", ".." and any other name that begins with a dot.
        if (entry.cFileName[0] != '.')
            names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

std::string Listing(const std::string& folder)
{
    std::string names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names += entry.cFileName;
        names += '|';
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

bool HoldsTemporaryFile(const std::string& folder)
{
    for (const std::string& name : EntryOrder(folder)) {
        // Only the "~lvfx" prefix of each name is checked.
        if (name.compare(0, 5, "~lvfx") == 0)
            return true;
    }
    return false;
}

unsigned long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // Joins the two 32-bit halves: high 1 and low 0 give 4294967296 bytes.
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string CommonData()
{
    char folder[MAX_PATH] = "";
    // TRUE creates the folder when needed. On failure the buffer stays empty, and so does the
    // result.
    SHGetSpecialFolderPathA(nullptr, folder, CSIDL_COMMON_APPDATA, TRUE);
    return folder;
}

bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteTree(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            // Clears attributes such as read-only first, since they would block the delete.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    // Runs even when the listing failed, so a missing folder and an empty one go the same way.
    RemoveDirectoryA(path.c_str());
}

TempFolder::TempFolder(const char* prefix)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // Shared by every TempFolder in the process. Together with the process id it gives names like
    // "pack-1234-7" under the temporary path, which already ends in a backslash.
    static unsigned counter;
    // A name the file system refuses (one it cannot convert, say) must fail the test, not hang it.
    for (int tries = 0; tries < 100; ++tries) {
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%s%s-%lu-%u", temp, prefix, GetCurrentProcessId(), ++counter);
        // Creation fails when the name is taken, and the loop then tries the next number.
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            return;
        }
    }
    ADD_FAILURE() << "No folder could be made for " << prefix << ": error " << GetLastError();
    // Falls back to a fixed path, so Path() and the destructor still have a path to use.
    path_ = std::string(temp) + "lvfx-no-folder";
}

TempFolder::~TempFolder()
{
    // Everything the test put inside is removed along with the folder.
    DeleteTree(path_);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    WriteWholeFile(Join(relative), bytes);
}

std::string TempFolder::Read(const std::string& relative) const
{
    return ReadWholeFile(Join(relative));
}

bool TempFolder::Exists(const std::string& relative) const
{
    return PathExists(Join(relative));
}

void TempFolder::MakeFolder(const std::string& relative) const
{
    CreateFolders(Join(relative));
}

TempPack::TempPack(const std::string& setupText) : TempFolder("pack")
{
    Write("setup.lvf", setupText);
}

}  // namespace lvfx
