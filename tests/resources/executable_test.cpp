// The shipped file: a 32-bit GUI program that needs only the system's DLLs, small code,
// and the resources the pages and the shell look up by name. Read as data, so a test
// build of either architecture checks it.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_version.h"
#include "test_support.h"

namespace lvfx {
namespace {

struct PeImage {
    std::string bytes;
    const IMAGE_NT_HEADERS32* nt = nullptr;
    const IMAGE_SECTION_HEADER* sections = nullptr;

    explicit PeImage(const std::string& path) : bytes(ReadWholeFile(path))
    {
        if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
            return;
        auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        if (dos->e_magic != IMAGE_DOS_SIGNATURE)
            return;
        nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
        sections = IMAGE_FIRST_SECTION(nt);
    }
    // File offset of a relative virtual address.
    size_t Offset(DWORD rva) const
    {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    }
    std::vector<std::string> ImportedDlls() const
    {
        std::vector<std::string> names;
        DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
        auto entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(bytes.data() + Offset(rva));
        for (; entry->Name; ++entry) {
            std::string name = bytes.data() + Offset(entry->Name);
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            names.push_back(name);
        }
        return names;
    }
};

TEST(Executable, IsA32BitGuiProgramNeedingOnlySystemDlls)
{
    PeImage image(ShippedPath());
    ASSERT_NE(image.nt, nullptr);
    EXPECT_EQ(image.nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(image.nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(image.nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(image.nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    const std::vector<std::string> system = {"kernel32.dll", "user32.dll",  "gdi32.dll",    "advapi32.dll",
                                             "shell32.dll",  "comctl32.dll", "ole32.dll",   "oleaut32.dll",
                                             "msvcrt.dll"};
    std::vector<std::string> dlls = image.ImportedDlls();
    EXPECT_FALSE(dlls.empty());
    for (const std::string& dll : dlls)
        EXPECT_NE(std::find(system.begin(), system.end(), dll), system.end()) << dll << " is not a system DLL";
}

TEST(Executable, CodeStaysUnder96KB)
{
    PeImage image(ShippedPath());
    ASSERT_NE(image.nt, nullptr);
    DWORD pictures = 0;
    for (int i = 0; i < image.nt->FileHeader.NumberOfSections; ++i)
        if (std::string(reinterpret_cast<const char*>(image.sections[i].Name), 5) == ".rsrc")
            pictures = image.sections[i].SizeOfRawData;
    size_t rest = image.bytes.size() - pictures;
    RecordProperty("bytes_without_resources", static_cast<int>(rest));
    EXPECT_LT(rest, 96u * 1024u);
}

// The entry point is the runtime's start-up code, as the linker's map beside the file
// names it; and in a build of the program, a static constructor runs before WinMain.
TEST(Executable, StartsThroughTheRuntimesStartUpCode)
{
    PeImage image(ShippedPath());
    ASSERT_NE(image.nt, nullptr);
    const std::string shipped = ShippedPath();
    std::string map = ReadWholeFile(shipped.substr(0, shipped.size() - 4) + ".map");
    size_t name = map.find(" WinMainCRTStartup\n");
    ASSERT_NE(name, std::string::npos);
    size_t address = map.rfind("0x", name);
    ASSERT_NE(address, std::string::npos);
    EXPECT_EQ(strtoull(map.c_str() + address, nullptr, 16),
              image.nt->OptionalHeader.ImageBase + image.nt->OptionalHeader.AddressOfEntryPoint);

    TempPack pack;
    std::string probe = ProductPath();
    probe.replace(probe.rfind('\\') + 1, std::string::npos, "constructor_probe.exe");
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /?", true, probe), 42u);
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExA(ShippedPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    std::string Data(const char* name, LPCSTR type)
    {
        HRSRC found = FindResourceA(module, name, type);
        if (!found)
            return "";
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }
    HMODULE module = nullptr;
};

TEST_F(Resources, CarriesTheThreeTrueColourPictures)
{
    struct Picture {
        const char* name;
        LONG width, height;
    };
    for (Picture picture : {Picture{"BITMAPSETUPSRC", 584, 289}, Picture{"BITMAPTOPSRC", 600, 60},
                            Picture{"BITMAPUSESRC", 184, 125}}) {
        std::string data = Data(picture.name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
        ASSERT_GE(data.size(), sizeof(BITMAPINFOHEADER)) << picture.name;
        auto header = reinterpret_cast<const BITMAPINFOHEADER*>(data.data());
        EXPECT_EQ(header->biWidth, picture.width) << picture.name;
        EXPECT_EQ(header->biHeight, picture.height) << picture.name;
        EXPECT_EQ(header->biBitCount, 24) << picture.name;
        EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB)) << picture.name;
    }
}

TEST_F(Resources, CarriesTheIcon)
{
    EXPECT_FALSE(Data("MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */).empty());
    // The pages ask for it as "mainIcon": resource names ignore case.
    EXPECT_NE(LoadImageA(module, "mainIcon", IMAGE_ICON, 32, 32, 0), nullptr);
}

// Wine scales a program whether it says it may or not: only Windows would show a
// missing DPI declaration, as a blurred picture.
TEST_F(Resources, ManifestAsksForAdministratorCommonControls6AndPerMonitorDpi)
{
    std::string manifest = Data(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_FALSE(manifest.empty());
    for (const char* part :
         {"<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>",
          "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "processorArchitecture=\"X86\"",
          "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
          "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, System"
          "</dpiAwareness>"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

// One version, the build's: in the fixed part and the texts of the version resource,
// and in the manifest's identity.
TEST_F(Resources, VersionIsTheBuildsOwnEverywhere)
{
    std::string data = Data(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */);
    ASSERT_GT(data.size(), 40u + sizeof(VS_FIXEDFILEINFO));
    // VS_VERSIONINFO: three WORDs, the key "VS_VERSION_INFO" in UTF-16, padding, then the fixed part.
    size_t at = data.find(std::string("\xBD\x04\xEF\xFE", 4));
    ASSERT_NE(at, std::string::npos);
    auto fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(data.data() + at);
    const unsigned numbers[] = {PROGRAM_VERSION_NUMBERS};
    EXPECT_EQ(numbers[0], 1u);  // the first release
    for (DWORD part : {fixed->dwFileVersionMS, fixed->dwProductVersionMS})
        EXPECT_EQ(part, numbers[0] << 16 | numbers[1]);
    for (DWORD part : {fixed->dwFileVersionLS, fixed->dwProductVersionLS})
        EXPECT_EQ(part, numbers[2] << 16 | numbers[3]);
    const auto utf16 = [](const char* text) {  // an ASCII text as the string table's bytes
        std::string bytes;
        for (; *text; ++text)
            bytes += std::string{*text, '\0'};
        return bytes;
    };
    for (const char* key : {"FileVersion", "ProductVersion"}) {
        const size_t keyAt = data.find(utf16(key));
        ASSERT_NE(keyAt, std::string::npos) << key;
        EXPECT_EQ(data.find(utf16(PROGRAM_VERSION_QUAD), keyAt), (keyAt + 2 * strlen(key) + 5) / 4 * 4) << key;
    }
    const std::string manifest = Data(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    EXPECT_NE(manifest.find("name=\"Vantorix.LumivueEffectsPack.Installer\" version=\"" PROGRAM_VERSION_QUAD "\""),
              std::string::npos);
}

}  // namespace
}  // namespace lvfx
