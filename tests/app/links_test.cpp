// Links where the elevated program reads, writes or deletes, planted as a standard
// user could: in the pack's folder, at the destinations, under the temporary name.
// The real executable runs silently; nothing outside the pack's own files is touched.
// (Wine shows links to folders only: a link to a file is Windows' handle check's to catch.)
#include <string>
#include <vector>

#include "test_support.h"

namespace lvfx {
namespace {

class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearInstalledPacks();
        pack.Write("styles_orlen\\Sunset.fvh", "style one");
        pack.Write("transitions_orlen\\Wipe.fvv", "transition one");
        RegisterHost(Edition::Kestavo, host.Path(), "5.0.3120\r\n");
        victim.Write("precious.txt", "precious");
        victim.Write("secret.txt", "secret");
    }
    void TearDown() override
    {
        // Before anything is deleted: a tree is deleted through its links.
        for (const std::string& link : links)
            RemoveLink(link);
        ClearInstalledPacks();
    }
    bool Link(const std::string& link, const std::string& target)
    {
        links.push_back(link);
        return MakeLink(link, target);
    }
    std::string Shared(const std::string& name) const { return CommonData() + "\\Vantorix\\Lumivue\\" + name; }
    // The victim's files as they were made, and nothing else beside them.
    void ExpectVictimUntouched(const char* how)
    {
        EXPECT_EQ(victim.Read("precious.txt"), "precious") << how;
        EXPECT_EQ(victim.Read("secret.txt"), "secret") << how;
        EXPECT_EQ(Listing(victim.Path()), ".|..|precious.txt|secret.txt|") << how;
    }
    std::string DiagnosticLog() const { return pack.Read("run.log"); }

    TempPack pack;
    TempFolder host{"host"};
    TempFolder victim{"victim"};
    TempFolder old{"old"};  // an installation of version 4.0, for those tests that register it
    std::vector<std::string> links;
};

TEST_F(Links, LinkedContentFolderFailsTheInstallAndCopiesNothing)
{
    DeleteTree(pack.Join("transitions_orlen"));
    ASSERT_TRUE(Link(pack.Join("transitions_orlen"), victim.Path()));
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /log=run.log"), 1603u);
    EXPECT_FALSE(PathExists(Shared("Transitions\\secret.txt")));
    EXPECT_FALSE(PathExists(Shared("Styles\\Sunset.lvs")));
    EXPECT_NE(DiagnosticLog().find("because " + pack.Join("transitions_orlen") + " is a link. (4118)"),
              std::string::npos);
    ExpectVictimUntouched("content folder");
}

TEST_F(Links, LinkedDestinationsAreNeitherWrittenNorEmptied)
{
    // The shared folder, and an older installation's own "styles" folder.
    CreateFolders(Shared(""));
    for (const std::string& linked : {Shared("Styles"), old.Join("styles")}) {
        ClearHostInstallations();
        const bool shared = linked == Shared("Styles");
        RegisterHost(shared ? Edition::Kestavo : Edition::Orlen, (shared ? host : old).Path(),
                     shared ? "5.0.3120\r\n" : "4.0.2500\r\n");
        ASSERT_TRUE(Link(linked, victim.Path())) << linked;
        EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S /log=run.log"), 1603u) << linked;
        EXPECT_NE(DiagnosticLog().find("because " + linked + " is a link. (4118)"), std::string::npos);
        ExpectVictimUntouched(linked.c_str());
        // A line the uninstaller reads through the link: passed over, and kept for later.
        pack.Write("install.log", "*" + linked + "\\precious.txt\r\n");
        EXPECT_EQ(RunSilently(pack.Path(), "uninstall.exe", "/S /log=run.log"), 21u) << linked;
        ExpectVictimUntouched(linked.c_str());
        EXPECT_EQ(pack.Read("install.log"), "*" + linked + "\\precious.txt\r\n");
        DeleteFileA(pack.Join("install.log").c_str());
    }
}

TEST_F(Links, LinkInThePackFolderLetsNoLogLineReachOutside)
{
    ASSERT_TRUE(Link(pack.Join("j"), victim.Path()));
    pack.Write("install.log", "j\\precious.txt\r\nj\r\n");
    EXPECT_EQ(RunSilently(pack.Path(), "uninstall.exe", "/S /log=run.log"), 21u);
    ExpectVictimUntouched("pack folder");
    EXPECT_NE(DiagnosticLog().find(pack.Join("j") + " is a link, passed over: " + pack.Join("j\\precious.txt")),
              std::string::npos);
}

// The temporary name is never one a user could plant; one left by a killed run is found
// by its log line and removed.
TEST_F(Links, PlantedTemporaryIsNeverUsedAndALeftOneIsRemoved)
{
    ASSERT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    ASSERT_TRUE(Link(Shared("Styles\\~lvfx.tmp"), victim.Join("precious.txt")));
    const std::string left = Shared("Styles\\~lvfx0123456789abcdef.tmp");
    WriteWholeFile(left, "left by a killed run");
    pack.Write("install.log", pack.Read("install.log") + "*" + left + "\r\n");
    pack.Write("styles_orlen\\Sunset.fvh", "style one, repaired");
    EXPECT_EQ(RunSilently(pack.Path(), "setup.exe", "/S"), 0u);
    EXPECT_EQ(ReadWholeFile(Shared("Styles\\Sunset.lvs")), "style one, repaired");
    EXPECT_FALSE(PathExists(left));
    ExpectVictimUntouched("temporary");
}

}  // namespace
}  // namespace lvfx
