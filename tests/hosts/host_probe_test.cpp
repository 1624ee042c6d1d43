// Finding the host installations: the registry lists, the files inside each folder,
// the version line, the table and the six counts.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/host_probe.h"
#include "hosts/version_line.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {
namespace {

// The registry key under HKEY_CLASSES_ROOT whose subkeys name Kestavo installations; two tests
// open it to read the enumeration directly.
const char* const KESTAVO_KEY = "Lumivue Kestavo\\installationPath";

// Holds the six counts in a fixed order (editions, common data, user data, 4.0 and 4.5 installs)
// so a whole count can be compared in one line.
struct Counts {
    int kestavo, orlen, common, user, v40, v45;
    bool operator==(const Counts& o) const
    {
        return kestavo == o.kestavo && orlen == o.orlen && common == o.common && user == o.user && v40 == o.v40 &&
               v45 == o.v45;
    }
};

// gtest finds this by argument-dependent lookup and uses it to print a Counts when a check fails.
void PrintTo(const Counts& c, std::ostream* os)
{
    *os << "{kestavo " << c.kestavo << ", orlen " << c.orlen << ", common " << c.common << ", user " << c.user
        << ", 4.0 " << c.v40 << ", 4.5 " << c.v45 << "}";
}

class HostProbeTest : public StateTest {
protected:
    void SetUp() override
    {
        // Clears registered installations and the global table before each test; TearDown clears
        // the registrations again so none carry into the next test.
        StateTest::SetUp();
        ClearHostInstallations();
        memset(hostInstallations, 0, sizeof hostInstallations);
    }
    void TearDown() override
    {
        ClearHostInstallations();
        StateTest::TearDown();
    }

    // An installation folder (returned with its trailing "\") holding "lumivue.exe",
    // and a version file and a "styles" folder when asked.
    std::string MakeHost(const std::string& name, const char* versionText = "4.5.2870\r\n", bool styles = false,
                         bool exe = true)
    {
        // "MZ" stands in for the executable; the probe only checks that the file exists. With exe
        // false the folder is made empty.
        if (exe)
            root_.Write(name + "\\lumivue.exe", "MZ");
        else
            root_.MakeFolder(name);
        if (versionText)
            root_.Write(name + "\\version", versionText);
        if (styles)
            root_.MakeFolder(name + "\\styles");
        return root_.Join(name) + "\\";
    }

    void Find()
    {
        // Zeroes the table first because each test reads it from slot 0; FindHostInstallations
        // must return 1.
        memset(hostInstallations, 0, sizeof hostInstallations);
        EXPECT_EQ(FindHostInstallations(), 1);
    }

    static Counts Counted()
    {
        // Maps the HostCounts fields into the Counts order used by the expected values.
        const HostCounts c = CountHostInstallations(hostInstallations);
        return {c.InstallForKestavo, c.InstallForOrlen,   c.commonDataInstalls,
                c.userDataInstalls,  c.version40Installs, c.version45Installs};
    }

    // The version and build that a one-installation probe records for a version file.
    void ProbeVersion(const std::string& text, float* version, int* build)
    {
        // Each call uses a new folder, v1, v2 and so on, so files from earlier probes cannot be
        // read.
        std::string folder = MakeHost("v" + std::to_string(++hosts_), text.c_str());
        // Starting values of -1 show that ReadHostVersion writes both outputs.
        float v = -1.0f;
        int b = -1;
        // Returns 1 whenever the version file exists, even when its text is malformed and both
        // values come out 0.
        EXPECT_EQ(ReadHostVersion(folder.c_str(), &v, &b), 1);
        *version = v;
        *build = b;
    }

    TempFolder root_{"hosts"};
    int hosts_ = 0;
};

TEST_F(HostProbeTest, NoKeysLeaveTheTableEmptyAndEveryCountZero)
{
    Find();
    for (const HostInstallation& host : hostInstallations) {
        EXPECT_EQ(host.sku, 0);
        EXPECT_EQ(host.build, 0);
    }
    EXPECT_EQ(Counted(), (Counts{0, 0, 0, 0, 0, 0}));
}

TEST_F(HostProbeTest, HigherEditionTakesTheFirstSlot)
{
    // Registered lower edition first: the order of the keys decides, not that of registration.
    std::string orlen = MakeHost("orlen", "4.0.2500\r\n");
    // The Kestavo host is found first even though the Orlen host was registered first.
    std::string kestavo = MakeHost("kestavo", "4.5.2870\r\n");
    RegisterHostInstallation(Edition::Orlen, orlen);
    RegisterHostInstallation(Edition::Kestavo, kestavo);
    Find();
    EXPECT_EQ(hostInstallations[0].sku, SKU_KESTAVO);
    EXPECT_EQ(std::string(hostInstallations[0].path), kestavo);
    EXPECT_FLOAT_EQ(hostInstallations[0].version, 4.5f);
    EXPECT_EQ(hostInstallations[0].build, 2870);
    EXPECT_EQ(hostInstallations[1].sku, SKU_ORLEN);
    EXPECT_EQ(std::string(hostInstallations[1].path), orlen);
    EXPECT_FLOAT_EQ(hostInstallations[1].version, 4.0f);
    EXPECT_EQ(hostInstallations[1].build, 2500);
    EXPECT_EQ(hostInstallations[2].sku, 0);
    // Build 2870 gives the 4.0, 4.5 and common data counts; build 2500 gives the 4.0 and user data
    // counts.
    EXPECT_EQ(Counted(), (Counts{1, 1, 1, 1, 2, 1}));
}

// The version is always 4.2, so the counts follow the build number alone: 4.0 from 2436, common
// data instead of user data from 2654, 4.5 from 2870.
TEST_F(HostProbeTest, BuildThresholdsCountFromTheFirstBuildThatHasTheProperty)
{
    struct Case {
        int build;
        Counts counts;
    } cases[] = {
        {2435, {1, 0, 0, 1, 0, 0}}, {2436, {1, 0, 0, 1, 1, 0}}, {2631, {1, 0, 0, 1, 1, 0}},
        {2632, {1, 0, 0, 1, 1, 0}}, {2653, {1, 0, 0, 1, 1, 0}}, {2654, {1, 0, 1, 0, 1, 0}},
        {2869, {1, 0, 1, 0, 1, 0}}, {2870, {1, 0, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        // Each case clears the registrations so the table holds exactly one installation.
        ClearHostInstallations();
        std::string text = "4.2." + std::to_string(c.build) + "\r\n";
        RegisterHostInstallation(Edition::Kestavo, MakeHost("b" + std::to_string(c.build), text.c_str()));
        Find();
        EXPECT_EQ(hostInstallations[0].build, c.build);
        EXPECT_FLOAT_EQ(hostInstallations[0].version, 4.2f);
        EXPECT_EQ(Counted(), c.counts);
    }
}

// With no version file but a "styles" folder, the host is recorded at version 4.0 and
// BUILD_VERSION_4_0 and counted as a 4.0 user-data installation.
TEST_F(HostProbeTest, WithoutVersionFileTheStylesFolderMeansVersion40)
{
    RegisterHostInstallation(Edition::Kestavo, MakeHost("styles", nullptr, true));
    Find();
    EXPECT_FLOAT_EQ(hostInstallations[0].version, 4.0f);
    EXPECT_EQ(hostInstallations[0].build, BUILD_VERSION_4_0);
    EXPECT_EQ(Counted(), (Counts{1, 0, 0, 1, 1, 0}));

    // Neither: still recorded and counted as user-data-only, at build 0.
    ClearHostInstallations();
    std::string bare = MakeHost("bare", nullptr, false);
    RegisterHostInstallation(Edition::Orlen, bare);
    Find();
    EXPECT_EQ(hostInstallations[0].sku, SKU_ORLEN);
    EXPECT_EQ(std::string(hostInstallations[0].path), bare);
    EXPECT_FLOAT_EQ(hostInstallations[0].version, 0.0f);
    EXPECT_EQ(hostInstallations[0].build, 0);
    EXPECT_EQ(Counted(), (Counts{0, 1, 0, 1, 0, 0}));
    float version;
    int build;
    // Returns 0 when the version file is missing, unlike a malformed file, which still returns 1.
    EXPECT_EQ(ReadHostVersion(bare.c_str(), &version, &build), 0);
}

// Build 2000 is below 2436, so the host counts as neither 4.0 nor common data even though a
// "styles" folder exists.
TEST_F(HostProbeTest, VersionFileWinsOverTheStylesFolder)
{
    RegisterHostInstallation(Edition::Kestavo, MakeHost("both", "3.1.2000\r\n", true));
    Find();
    EXPECT_EQ(hostInstallations[0].build, 2000);
    EXPECT_EQ(Counted(), (Counts{1, 0, 0, 1, 0, 0}));
}

TEST_F(HostProbeTest, VersionLineGivesVersionAndAtMostFourBuildDigits)
{
    float version;
    int build;
    // The build takes at most four digits: "12345" gives 1234.
    ProbeVersion("6.0.12345\r\n", &version, &build);
    EXPECT_FLOAT_EQ(version, 6.0f);
    EXPECT_EQ(build, 1234);
    ProbeVersion("4.5.2870", &version, &build);  // no line end
    EXPECT_FLOAT_EQ(version, 4.5f);
    EXPECT_EQ(build, 2870);
    // Digits end the build at the first non-digit, so "31 beta" gives 31 and a version of 10.25.
    ProbeVersion("10.25.31 beta\r\n", &version, &build);
    EXPECT_FLOAT_EQ(version, 10.25f);
    EXPECT_EQ(build, 31);
    // Only the first line counts.
    ProbeVersion("4.5.2870\r\n9.9.9999\r\n", &version, &build);
    EXPECT_EQ(build, 2870);
    // The first line is empty, so the well-formed second line is never read and the build stays 0.
    ProbeVersion("\r\n4.5.2870\r\n", &version, &build);
    EXPECT_EQ(build, 0);
    // Saved as UTF-8 by an editor that marks it so.
    ProbeVersion("\xEF\xBB\xBF" "5.0.3120\r\n", &version, &build);
    EXPECT_EQ(build, 3120);
}

TEST_F(HostProbeTest, MalformedVersionFilesGiveZero)
{
    const std::string cases[] = {
        "",
        "4",
        "4.5",
        "4.5.",
        "4.5.x",
        "4.5.\r\n2870",
        std::string(18, '1') + ".5.2870",  // 20 characters before the second "."
        std::string(2000, '7'),
        std::string(1030, '4') + ".5.2870",  // the dots lie beyond the line buffer
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        float version;
        int build;
        ProbeVersion(text, &version, &build);
        EXPECT_FLOAT_EQ(version, 0.0f);
        EXPECT_EQ(build, 0);
    }
    // A long line that starts well-formed is read up to the buffer, no further.
    float version;
    int build;
    // 8 + 1992 = 2000 characters before the line end; the part that fits the buffer begins with
    // the full version and build.
    ProbeVersion("4.5.2870" + std::string(1992, 'x') + "\r\n", &version, &build);
    EXPECT_FLOAT_EQ(version, 4.5f);
    EXPECT_EQ(build, 2870);

    // The installation itself still counts, at build 0.
    RegisterHostInstallation(Edition::Kestavo, MakeHost("malformed", "4.5.x\r\n"));
    Find();
    EXPECT_EQ(hostInstallations[0].sku, SKU_KESTAVO);
    EXPECT_EQ(hostInstallations[0].build, 0);
    EXPECT_EQ(Counted(), (Counts{1, 0, 0, 1, 0, 0}));
}

// b has a version file and a "styles" folder but no executable, and "gone" does not exist; neither
// takes a slot, so c moves up to slot 1.
TEST_F(HostProbeTest, FolderWithoutExecutableUsesNoSlot)
{
    std::string a = MakeHost("a");
    std::string b = MakeHost("b", "4.5.2870\r\n", true, false);  // version and styles, no "lumivue.exe"
    std::string c = MakeHost("c");
    RegisterHostInstallation(Edition::Kestavo, a);
    RegisterHostInstallation(Edition::Kestavo, b);
    RegisterHostInstallation(Edition::Kestavo, root_.Join("gone") + "\\");
    RegisterHostInstallation(Edition::Kestavo, c);
    Find();
    EXPECT_EQ(std::string(hostInstallations[0].path), a);
    EXPECT_EQ(std::string(hostInstallations[1].path), c);
    EXPECT_EQ(hostInstallations[2].sku, 0);
    EXPECT_EQ(Counted(), (Counts{2, 0, 2, 0, 2, 2}));
}

// Registry subkey names use "$" for "\"; the recorded path keeps the trailing "\" and file names
// are appended to it with no separator.
TEST_F(HostProbeTest, DollarSignsBecomeBackslashesAndNamesAreAppendedDirectly)
{
    std::string folder = MakeHost("Host");
    RegisterHostInstallation(Edition::Kestavo, folder);
    Find();
    EXPECT_EQ(std::string(hostInstallations[0].path), folder);
    EXPECT_EQ(folder.back(), '\\');

    // Without the trailing "$" the file names run on from the last folder's name.
    ClearHostInstallations();
    // Registered without the trailing separator, the probe looks for "…\Hostlumivue.exe" and
    // "…\Hostversion", which are written next to the folder name.
    std::string prefix = root_.Join("Host");  // no trailing "\"
    root_.Write("Hostlumivue.exe", "MZ");
    root_.Write("Hostversion", "4.0.2500\r\n");
    RegisterHostInstallation(Edition::Kestavo, prefix);
    Find();
    EXPECT_EQ(std::string(hostInstallations[0].path), prefix);
    EXPECT_EQ(hostInstallations[0].build, 2500);

    // ...and without such a file the installation is not there.
    ClearHostInstallations();
    // The executable is inside the folder, but the probe looks for "…\Otherlumivue.exe", which
    // does not exist, so every count stays zero.
    RegisterHostInstallation(Edition::Kestavo, root_.Join("Other"));
    MakeHost("Other");
    Find();
    EXPECT_EQ(Counted(), (Counts{0, 0, 0, 0, 0, 0}));
}

TEST_F(HostProbeTest, BothRegistryViewsAreReadAndAnInstallationInBothCountsOnce)
{
    // Two views on 64-bit Windows (a 64-bit build registers in its own), one on 32-bit Windows.
    const std::string in32 = MakeHost("in32"), in64 = MakeHost("in64"), inBoth = MakeHost("both");
    // The same folder registered in both views fills one slot, so three Kestavo installations are
    // found, not four.
    RegisterHostInstallation(Edition::Kestavo, in32, KEY_WOW64_32KEY);
    RegisterHostInstallation(Edition::Kestavo, in64, KEY_WOW64_64KEY);
    RegisterHostInstallation(Edition::Kestavo, inBoth, KEY_WOW64_32KEY);
    RegisterHostInstallation(Edition::Kestavo, inBoth, KEY_WOW64_64KEY);
    Find();
    EXPECT_EQ(Counted().kestavo, 3);
    std::vector<std::string> found;
    for (int i = 0; i < 3; ++i)
        found.push_back(hostInstallations[i].path);
    // Sorted because the order between the two views is not what this test checks.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{inBoth, in32, in64}));
}

TEST_F(HostProbeTest, MoreInstallationsThanSlotsKeepTheFirst128)
{
    std::vector<std::string> folders;
    // 132 folders: 130 registered for Kestavo and 2 for Orlen, more than the table's 128 slots.
    for (int i = 0; i < 132; ++i) {
        char name[16];
        snprintf(name, sizeof name, "h%03d", i);
        folders.push_back(MakeHost(name, "4.5.2870\r\n"));
    }
    for (int i = 0; i < 130; ++i)
        RegisterHostInstallation(Edition::Kestavo, folders[i]);
    RegisterHostInstallation(Edition::Orlen, folders[130]);
    RegisterHostInstallation(Edition::Orlen, folders[131]);

    // Expected: the first 128 subkeys in the registry's own enumeration order.
    std::vector<std::string> listed;
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, KESTAVO_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    char name[1024];
    // Reads the registry's own enumeration order and maps "$" back to "\" as the probe does, to
    // learn which 128 names the table must keep.
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::string path = name;
        for (char& ch : path)
            if (ch == '$')
                ch = '\\';
        listed.push_back(path);
    }
    RegCloseKey(key);
    ASSERT_EQ(listed.size(), 130u);

    Find();
    for (int i = 0; i < MAX_HOST_INSTALLATIONS; ++i) {
        EXPECT_EQ(hostInstallations[i].sku, SKU_KESTAVO) << i;
        EXPECT_EQ(std::string(hostInstallations[i].path), listed[i]) << i;
    }
    // Every slot holds a Kestavo host at build 2870, so the Orlen hosts are left out.
    EXPECT_EQ(Counted(), (Counts{128, 0, 128, 0, 128, 128}));

    // 127 of the higher edition: the lower edition's first takes the last slot.
    ClearHostInstallations();
    // 127 Kestavo hosts leave one slot; of the five Orlen hosts only folders[127], the first, fits
    // in slot 127.
    for (int i = 0; i < 127; ++i)
        RegisterHostInstallation(Edition::Kestavo, folders[i]);
    for (int i = 127; i < 132; ++i)
        RegisterHostInstallation(Edition::Orlen, folders[i]);
    Find();
    EXPECT_EQ(hostInstallations[126].sku, SKU_KESTAVO);
    EXPECT_EQ(hostInstallations[127].sku, SKU_ORLEN);
    EXPECT_EQ(std::string(hostInstallations[127].path), folders[127]);
    EXPECT_EQ(Counted(), (Counts{127, 1, 128, 0, 128, 128}));
}

TEST_F(HostProbeTest, LongerNamesAfterShorterOnesAreAllFound)
{
    // The enumeration reports each name's length in the count it was given: a count
    // not made full again would refuse every name longer than the one before.
    std::string a = MakeHost("h1");
    // Names of 2, 42 and 122 characters after the root, each longer than the one before.
    std::string b = MakeHost("h2" + std::string(40, 'b'));
    std::string c = MakeHost("h3" + std::string(120, 'c'));
    RegisterHostInstallation(Edition::Kestavo, a);
    RegisterHostInstallation(Edition::Kestavo, b);
    RegisterHostInstallation(Edition::Kestavo, c);
    Find();
    EXPECT_EQ(Counted().kestavo, 3);
    EXPECT_EQ(std::string(hostInstallations[2].path), c);
}

TEST_F(HostProbeTest, NameTooLongForTheBufferIsSkipped)
{
    std::string a = MakeHost("h1");
    std::string b = MakeHost("h2" + std::string(60, 'b'));
    std::string c = MakeHost("h3");
    for (const std::string& folder : {a, b, c})
        RegisterHostInstallation(Edition::Kestavo, folder);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, KESTAVO_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    char name[1024];
    int next = 5;
    // The buffer of c.size() + 1 bytes holds the short names of a and c but not b, whose name is
    // 60 characters longer; b is skipped without ending the enumeration, so recording starts at
    // slot 5, stores two hosts and leaves next at 7.
    EXPECT_EQ(ProbeHostKey(key, SKU_KESTAVO, &next, name, static_cast<DWORD>(c.size() + 1)), 2);
    RegCloseKey(key);
    EXPECT_EQ(next, 7);
    EXPECT_EQ(std::string(hostInstallations[5].path), a);
    EXPECT_EQ(std::string(hostInstallations[6].path), c);
}

// Runs the probe on its own thread so that an endless loop shows as a wait timeout instead of
// hanging the test; the exit code is the probe's return value.
DWORD WINAPI ProbeBrokenKey(void* key)
{
    char name[1024];
    int next = 0;
    return static_cast<DWORD>(ProbeHostKey(static_cast<HKEY>(key), SKU_KESTAVO, &next, name, sizeof name));
}

TEST_F(HostProbeTest, EnumerationErrorEndsTheKey)
{
    RegisterHostInstallation(Edition::Kestavo, MakeHost("h1"));
    // A key that may not be enumerated, and a handle that is no key: each index
    // would repeat the error, so the probe must stop instead of looping at start-up.
    HKEY queryOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, KESTAVO_KEY, 0, KEY_QUERY_VALUE, &queryOnly), ERROR_SUCCESS);
    char probe[64];
    DWORD length = sizeof probe;
    // Checks first that enumerating this handle fails with an error other than more data or no
    // more items, the case that the probe must treat as the end.
    LONG denied = RegEnumKeyExA(queryOnly, 0, probe, &length, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(denied, ERROR_SUCCESS);
    EXPECT_NE(denied, ERROR_MORE_DATA);
    EXPECT_NE(denied, ERROR_NO_MORE_ITEMS);
    for (HKEY key : {queryOnly, reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7ffc))}) {
        HANDLE thread = CreateThread(nullptr, 0, ProbeBrokenKey, key, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // Each handle must make the probe return within five seconds having recorded nothing.
        ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0) << "the probe keeps enumerating";
        DWORD recorded = 99;
        GetExitCodeThread(thread, &recorded);
        EXPECT_EQ(recorded, 0u);
        CloseHandle(thread);
    }
    RegCloseKey(queryOnly);
    EXPECT_EQ(hostInstallations[0].sku, 0);
}

TEST_F(HostProbeTest, PathsTooLongToFormAreNotInstallations)
{
    // 1013 characters: with "lumivue.exe" the path needs 1025 bytes.
    std::string tooLong = root_.Path() + "\\" + std::string(1011 - root_.Path().size(), 'x') + "$";
    ASSERT_EQ(tooLong.size(), 1013u);
    std::vector<char> name(tooLong.begin(), tooLong.end());
    name.push_back('\0');
    // A preset sku of 77 shows that a refused probe leaves the slot's sku alone and writes only an
    // empty path.
    hostInstallations[3].sku = 77;
    EXPECT_EQ(ProbeHostInstallation(name.data(), 3, SKU_KESTAVO), 0);
    EXPECT_EQ(hostInstallations[3].sku, 77);
    EXPECT_EQ(hostInstallations[3].path[0], '\0');

    // A path too long for the version file's name: nothing is read, nothing overruns.
    std::string styled = MakeHost("s", nullptr, true);
    // Padded with separators to 1017 characters: appending "version" would need 1024 characters
    // plus the terminator.
    std::string longPath = styled + std::string(1017 - styled.size(), '\\');
    float version = -1.0f;
    int build = -1;
    EXPECT_EQ(ReadHostVersion(longPath.c_str(), &version, &build), 0);
    EXPECT_FLOAT_EQ(version, 0.0f);
    EXPECT_EQ(build, 0);

    // A slot outside the table is never written.
    std::string good = MakeHost("g");
    std::vector<char> goodName(good.begin(), good.end());
    goodName.push_back('\0');
    // The index MAX_HOST_INSTALLATIONS is one past the end and returns 0; slot 0 with the same
    // folder returns 1, showing that the folder itself would be accepted.
    EXPECT_EQ(ProbeHostInstallation(goodName.data(), MAX_HOST_INSTALLATIONS, SKU_KESTAVO), 0);
    EXPECT_EQ(ProbeHostInstallation(goodName.data(), 0, SKU_KESTAVO), 1);
}

TEST_F(HostProbeTest, FileExistsForFilesAndFolders)
{
    std::string folder = MakeHost("f");
    EXPECT_EQ(FileExists((folder + "lumivue.exe").c_str()), 1);
    // FileExists also returns 1 for a folder.
    EXPECT_EQ(FileExists(root_.Join("f").c_str()), 1);
    EXPECT_EQ(FileExists((folder + "missing.exe").c_str()), 0);
}

// The version line on its own, without files.
TEST(VersionLine, ParsesTheFormAndRejectsTheRest)
{
    float version;
    int build;
    EXPECT_EQ(ParseVersionLine("4.5.2870\n", &version, &build), 1);
    EXPECT_FLOAT_EQ(version, 4.5f);
    EXPECT_EQ(build, 2870);
    // Exactly 15 characters before the second "." still fit; 16 do not.
    EXPECT_EQ(ParseVersionLine("4.5000000000000.2870", &version, &build), 1);
    EXPECT_FLOAT_EQ(version, 4.5f);
    EXPECT_EQ(ParseVersionLine("4.50000000000000.2870", &version, &build), 0);
    EXPECT_EQ(build, 0);
    // The version reads as far as a decimal number goes.
    EXPECT_EQ(ParseVersionLine("4.5b.2870", &version, &build), 1);
    EXPECT_FLOAT_EQ(version, 4.5f);
    // A version that does not start as a number reads as 0.0 but does not reject the line; the
    // build is still 2870.
    EXPECT_EQ(ParseVersionLine("v4.5.2870", &version, &build), 1);
    EXPECT_FLOAT_EQ(version, 0.0f);
    EXPECT_EQ(build, 2870);
    // An empty part after the first dot gives version 4.0.
    EXPECT_EQ(ParseVersionLine("4..2436", &version, &build), 1);
    EXPECT_FLOAT_EQ(version, 4.0f);
    EXPECT_EQ(build, 2436);
    EXPECT_EQ(ParseVersionLine("4.5.0", &version, &build), 1);
    EXPECT_EQ(build, 0);
    // Leading zeros are dropped: "007" gives build 7, and "0" gives build 0 with a success.
    EXPECT_EQ(ParseVersionLine("4.5.007", &version, &build), 1);
    EXPECT_EQ(build, 7);
    // Each rejected line returns 0 and resets both outputs to 0, shown by setting them to 1 first;
    // "4.5. 2870" fails because a digit must follow the second dot directly.
    for (const char* bad : {"", "4", "4.5", "4.5.", "4.5.x", "4.5. 2870", "...."}) {
        version = 1.0f;
        build = 1;
        EXPECT_EQ(ParseVersionLine(bad, &version, &build), 0) << bad;
        EXPECT_FLOAT_EQ(version, 0.0f) << bad;
        EXPECT_EQ(build, 0) << bad;
    }
}

}  // namespace
}  // namespace lvfx
