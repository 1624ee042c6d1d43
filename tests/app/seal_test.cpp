// A sealed pack (pack.sha256, made by sha256sum, and its signature, made by openssl: see
// sealed_pack.sh) installed by the real executable: as it is, damaged in each way a
// download or a user can damage it, and sealed by another publisher than the program's.
#include <string>

#include "test_support.h"

namespace lvfx {
namespace {

const std::string kFixture = LVFX_SEALED_PACK;  // made by sealed_pack.sh before the tests
const char* const kPackFiles[] = {"setup.lvf", "license.txt", "pack.sha256", "styles_orlen\\Large.fvh",
                                  "styles_orlen\\Gold.fvh", "transitions_orlen\\Wipe.fvv"};

std::string FixtureFile(const std::string& name)
{
    std::string path = kFixture + "/" + name;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

class Seal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
        pack.MakeFolder("styles_orlen");
        pack.MakeFolder("transitions_orlen");
        for (const char* name : kPackFiles)
            ASSERT_TRUE(CopyFileA(FixtureFile(std::string("pack\\") + name).c_str(), pack.Join(name).c_str(), FALSE))
                << name;
    }
    void TearDown() override { ClearInstalledPacks(); }
    // A silent install with its own diagnostic log: the exit code, the log in log.
    DWORD Install(const std::string& program = ProductPath())
    {
        DeleteFileA(logPath.c_str());
        const DWORD code = RunSilently(pack.Path(), "setup.exe", "/S /log=\"" + logPath + "\"", true, program);
        log = ReadWholeFile(logPath);
        return code;
    }
    bool Installed() const { return PathExists(CommonData() + "\\Vantorix\\Lumivue\\Styles\\Large.lvs"); }
    void ExpectRefused(const std::string& text)
    {
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        EXPECT_FALSE(Installed());
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallEntryKey));
    }
    std::string Damaged(const std::string& name) const
    {
        return pack.Join(name) + " is damaged or has been changed. Obtain a new copy of the pack.";
    }

    TempPack pack;
    TempFolder host{"host"};
    TempFolder logs{"logs"};
    const std::string logPath = logs.Join("diagnostic.txt");
    std::string log;
};

TEST_F(Seal, ASealedPackInstallsAndEveryDamageIsNamedAndUndone)
{
    ASSERT_EQ(Install(), 0u);
    EXPECT_TRUE(Installed());
    EXPECT_NE(log.find("Pack sealed: 5 files"), std::string::npos) << log;

    const std::string large = pack.Read("styles_orlen\\Large.fvh");
    std::string changed = large;
    changed[2000000] ^= 1;
    const struct {
        const char* what;
        const char* file;  // written with bytes, or removed when bytes is null
        std::string bytes;
        const char* named;
    } damages[] = {
        {"one byte changed in a large effect", "styles_orlen\\Large.fvh", changed, "styles_orlen\\Large.fvh"},
        {"an effect cut short", "styles_orlen\\Large.fvh", large.substr(0, 1500000), "styles_orlen\\Large.fvh"},
        {"an effect missing", "styles_orlen\\Gold.fvh", "", "styles_orlen\\Gold.fvh"},
        {"an effect more", "styles_orlen\\Extra.fvh", "extra", "styles_orlen\\Extra.fvh"},
        {"the setup file changed", "setup.lvf", "volumeName=Volume 3\r\nversion=9\r\n", "setup.lvf"},
        {"the terms changed", "license.txt", "Other terms.\r\n", "license.txt"},
        {"the list changed", "pack.sha256", "not a list\n", "pack.sha256"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        ClearInstalledPacks();
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
        const std::string original = PathExists(pack.Join(damage.file)) ? pack.Read(damage.file) : "";
        if (std::string(damage.what) == "an effect missing")
            DeleteFileA(pack.Join(damage.file).c_str());
        else
            pack.Write(damage.file, damage.bytes);
        EXPECT_EQ(Install(), 1603u);
        ExpectRefused(Damaged(damage.named));
        if (original.empty())
            DeleteFileA(pack.Join(damage.file).c_str());
        else
            pack.Write(damage.file, original);
    }

    // Without a list the pack installs as before, and the log says it was not checked.
    DeleteFileA(pack.Join("pack.sha256").c_str());
    ClearInstalledPacks();
    RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    pack.Write("styles_orlen\\Extra.fvh", "extra");
    EXPECT_EQ(Install(), 0u);
    EXPECT_TRUE(Installed());
    EXPECT_NE(log.find("No pack.sha256: the pack's files are not checked"), std::string::npos) << log;
}

TEST_F(Seal, ASignedProgramTakesOnlyItsPublishersSeal)
{
    const std::string signedProgram = FixtureFile("signed.exe");
    // Sealed by another certificate: refused before anything is copied.
    ASSERT_TRUE(CopyFileA(FixtureFile("other.p7s").c_str(), pack.Join("pack.sha256.p7s").c_str(), FALSE));
    EXPECT_EQ(Install(signedProgram), 1603u);
    ExpectRefused("This pack was not sealed by the publisher of this installer.");
    // A program without a signature has no publisher to compare with: the seal verifies.
    EXPECT_EQ(Install(), 0u);
    EXPECT_TRUE(Installed());

    // The publisher's own seal: installed, and the entry's uninstaller is the signed file.
    ClearInstalledPacks();
    RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    ASSERT_TRUE(CopyFileA(FixtureFile("publisher.p7s").c_str(), pack.Join("pack.sha256.p7s").c_str(), FALSE));
    EXPECT_EQ(Install(signedProgram), 0u);
    EXPECT_TRUE(Installed());
    EXPECT_EQ(ReadWholeFile(UninstallFolder() + "\\uninstall.exe"), ReadWholeFile(signedProgram));

    // The list changed after it was signed: its signature no longer holds. Wine's
    // CryptVerifyDetachedMessageSignature checks the signer's signature but not the
    // content's digest: only Windows can show this.
    if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
        return;
    ClearInstalledPacks();
    RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
    pack.Write("pack.sha256", pack.Read("pack.sha256") + "\n");
    EXPECT_EQ(Install(signedProgram), 1603u);
    ExpectRefused(Damaged("pack.sha256"));
}

}  // namespace
}  // namespace lvfx
