// The terms, space-check and installing pages in-process: what the terms box holds,
// where the space check leads for each result of the count (a drive too small among
// them), the progress that the installing page paints for the worker's figures, and
// a copy that meets a full disk.
#include <stdio.h>

#include <string>

#include "base/code_page.h"
#include "engine/install_log.h"
#include "canvas.h"
#include "frame_fixture.h"
#include "hosts/effect_folders.h"
#include "hosts/host_probe.h"

namespace lvfx {
namespace {

class WizardPagesTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ClearInstalledPacks();  // the entries and logs of earlier copies
        FillRecord(pack.Path());
        memset(hostInstallations, 0, sizeof hostInstallations);
        MakeCopyPlan();
    }
    void TearDown() override
    {
        memset(hostInstallations, 0, sizeof hostInstallations);
        FrameFixture::TearDown();
        ClearInstalledPacks();
    }
    // One installation of that build, as the probe records it; the plan follows it.
    void AddHost(int build, const char* path = "C:\\Lumivue\\")
    {
        hostInstallations[0] = HostInstallation{"", SKU_ORLEN, 5.0f, build};
        CopyText(hostInstallations[0].path, sizeof hostInstallations[0].path, path);
        MakeCopyPlan();
    }
    std::string FailureMessage()
    {
        auto* info = PageInfo<StepErrorWindowInfo>("stepErrorWindowClass");
        return info ? info->messageText : "<no failure page>";
    }

    TempPack pack;
};

const char kNoHost[] =
    "No effects could be installed because no copies of\nLumivue 5.0 or higher were found.\n\n"
    "These effects require version 5.0 or better.";
const char kNothing[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt installer, or a lack\n"
    "of eligable Lumivue installations.";

TEST_F(WizardPagesTest, TermsBoxShowsTheFirst40000BytesReadOnly)
{
    pack.Write("license.txt", std::string(40001, 'a'));
    SetInstallerStep(2);
    auto* info = PageInfo<Step2WindowInfo>("step2WindowClass");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(_stricmp(ClassName(info->termsBox).c_str(), "RichEdit"), 0);
    EXPECT_EQ(GetWindowTextLengthA(info->termsBox), 40000);
    // Raised by the page itself: Windows' default of 32,767 would cut the terms.
    EXPECT_GT(SendMessageA(info->termsBox, EM_GETLIMITTEXT, 0, 0), 40000);
    EXPECT_TRUE(GetWindowLongA(info->termsBox, GWL_STYLE) & ES_READONLY);
    SendMessageA(info->termsBox, WM_CHAR, 'x', 0);
    EXPECT_EQ(GetWindowTextLengthA(info->termsBox), 40000);

    pack.Write("license.txt", std::string("Terms\0hidden", 12));
    SetInstallerStep(2);
    info = PageInfo<Step2WindowInfo>("step2WindowClass");
    EXPECT_EQ(WindowText(info->termsBox), "Terms");

    // In UTF-8 (marked or not), or in the machine's code page as earlier packs are; this
    // program runs in UTF-8. A UTF-8 character cut at the limit goes, not the whole text.
    char legacy[32] = "";
    WideCharToMultiByte(LegacyCodePage(), 0, L"\u00A9 Caf\u00E9", -1, legacy, sizeof legacy, nullptr, nullptr);
    for (const std::string& text : {std::string(legacy), std::string("\xEF\xBB\xBF\xC2\xA9 Caf\xC3\xA9"),
                                    std::string(39999, 'a') + "\xC3\xA9"}) {
        pack.Write("license.txt", text);
        SetInstallerStep(2);
        info = PageInfo<Step2WindowInfo>("step2WindowClass");
        if (text.size() > 40000)
            EXPECT_EQ(GetWindowTextLengthA(info->termsBox), 39999);
        else
            EXPECT_EQ(WindowText(info->termsBox), "\xC2\xA9 Caf\xC3\xA9");
    }

    DeleteFileA(pack.Join("license.txt").c_str());
    SetInstallerStep(2);
    info = PageInfo<Step2WindowInfo>("step2WindowClass");
    EXPECT_EQ(WindowText(info->termsBox), "");
}

// Each verdict but "ready" ends on the failure page with its text: a failed count's
// own reason, no host, nothing to install.
TEST_F(WizardPagesTest, SpaceCheckEndsOnTheFailurePageWithTheVerdictsText)
{
    auto failureFor = [&](int build, const std::string& folder) {
        AddHost(build, folder.c_str());
        SetInstallerStep(4);
        EXPECT_TRUE(PumpUntilPage("stepErrorWindowClass"));
        std::string text = FailureMessage();
        SetInstallerStep(1);
        return text;
    };
    EXPECT_EQ(failureFor(0, "C:\\old\\"), kNoHost);
    EXPECT_EQ(failureFor(2500, "C:\\none\\"), kNothing);
    // A failed count, with files and a host: a folder whose "styles" fits the
    // destination buffer, but whose files do not.
    pack.Write("styles_orlen\\a.fvh", "x");
    EXPECT_EQ(failureFor(2500, "C:\\" + std::string(248, 'h') + "\\"), TEXT_INSTALL_FAILED_4118);
}

TEST_F(WizardPagesTest, SpaceCheckLeadsToTheReadyPageWhenThereIsSomethingToInstall)
{
    // A real count: one 4.5 installation that reads the shared folders, two style files.
    AddHost(3120);
    pack.Write("styles_orlen\\a.fvh", "12345");
    pack.Write("styles_orlen\\b.fvh", "123");
    SetInstallerStep(4);
    ASSERT_TRUE(PumpUntilPage("step6WindowClass"));
    RunResult count;
    ASSERT_TRUE(GetRunResult(&count));
    EXPECT_EQ(count.fileCount, 2);
    EXPECT_EQ(count.bytesRequired, 8u);
}

TEST_F(WizardPagesTest, SpaceCheckFailsForADriveTooSmallAndNamesItWithBothFigures)
{
    AddHost(3120);
    ULARGE_INTEGER free;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &free, nullptr, nullptr));
    const unsigned long long big = free.QuadPart + (512ull << 20);
    WriteSparseFile(pack.Join("styles_orlen\\big.fvh"), big);
    pack.Write("transitions_orlen\\a.fvv", "12345");
    SetInstallerStep(4);
    ASSERT_TRUE(PumpUntilPage("stepErrorWindowClass"));
    const std::string message = FailureMessage();
    const std::string first = "There is not enough free disk space on C:\\ for the effects.\n";
    ASSERT_EQ(message.substr(0, first.size()), first);
    // The bytes of both content sets, which share the drive, rounded up.
    unsigned long needed = 0, available = 0;
    ASSERT_EQ(sscanf(message.c_str() + first.size(), "%lu MB are needed there, but only %lu MB are free.", &needed,
                     &available),
              2)
        << message;
    EXPECT_EQ(needed, static_cast<unsigned long>((big + 5 + (1 << 20) - 1) >> 20));
    EXPECT_NEAR(static_cast<double>(available), static_cast<double>(free.QuadPart >> 20), 256.0);
    DeleteFileA(pack.Join("styles_orlen\\big.fvh").c_str());
}

TEST_F(WizardPagesTest, SpaceCheckIgnoresTheResultOfAnEarlierRun)
{
    // An earlier count that failed: no shared folder to count into.
    AddHost(3120);
    pack.Write("styles_orlen\\a.fvh", "12345");
    for (CopyStep& step : installerState->copyPlan.steps)
        step.destination[0] = '\0';
    StartInstallerThread(CALCULATE_RUN, InstallerRunSetup());
    ASSERT_TRUE(WaitForWorker(10000));
    RunResult stale;
    ASSERT_TRUE(GetRunResult(&stale));
    ASSERT_EQ(stale.outcome, RUN_FAILED);
    MakeCopyPlan();
    SetInstallerStep(4);
    ASSERT_TRUE(PumpUntilPage("step6WindowClass"));
    EXPECT_EQ(Page("stepErrorWindowClass"), nullptr);
}

// The page's pixels in a band, against the same text drawn the page's way.
bool CellShows(HWND page, int top, int bottom, const char* text, UINT flags)
{
    RECT client;
    GetClientRect(page, &client);
    const int width = client.right - 80, height = bottom - top;
    HDC pageDc = GetScreenDc(page);
    HDC memory = CreateCompatibleDC(pageDc);
    HBITMAP canvas = CreateCompatibleBitmap(pageDc, width, height);
    HGDIOBJ keptBitmap = SelectObject(memory, canvas);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT box = {0, 0, width, height};
    FillRect(memory, &box, face);
    DeleteObject(face);
    HGDIOBJ keptFont = SelectObject(memory, GetFonts().normalFont);
    SetBkMode(memory, OPAQUE);
    SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
    SetTextColor(memory, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(memory, text, -1, &box, flags);
    bool same = true;
    for (int y = 0; y < height && same; ++y)
        for (int x = 0; x < width && same; ++x)
            same = GetPixel(memory, x, y) == GetPixel(pageDc, 80 + x, top + y);
    SelectObject(memory, keptFont);
    SelectObject(memory, keptBitmap);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(page, pageDc);
    return same;
}

// Columns of the bar's row 148 painted in the filled part's gradient.
int FilledWidth(HWND page)
{
    HDC dc = GetScreenDc(page);
    const COLORREF filledRow = GetPixel(dc, 81, 148);
    int width = 0;
    while (GetPixel(dc, 80 + width, 148) == filledRow && width < 1000)
        ++width;
    ReleaseDC(page, dc);
    return width;
}

TEST_F(WizardPagesTest, InstallingPagePaintsStatusItemLineAndBar)
{
    SetInstallerStep(7);
    HWND page = Page("step7WindowClass");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitForWorker(10000));  // nothing to copy: the run ends at once
    RECT client;
    GetClientRect(page, &client);
    const int barWidth = client.right - 160;

    // The figures the page took from the run at its last tick.
    RunProgress& progress = PageInfo<Step7WindowInfo>("step7WindowClass")->progress;
    progress.fileCount = 3;
    CopyText(progress.statusText, sizeof progress.statusText, "Installing Slide Styles\nSunset");
    struct Case {
        int items;
        const char* line;
        int filled;
    } cases[] = {
        {0, "Item 0 of 3 - 0% complete.", 0},
        {1, "Item 1 of 3 - 33% complete.", static_cast<int>(barWidth * (1.0f / 3.0f))},
        {2, "Item 2 of 3 - 67% complete.", static_cast<int>(barWidth * (2.0f / 3.0f))},
        {3, "Item 3 of 3 - 100% complete.", barWidth},
    };
    for (const Case& c : cases) {
        progress.itemsDone = c.items;
        // Painted now, without serving the timer that would end the page.
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(CellShows(page, 160, 180, c.line, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE)) << c.line;
        if (c.filled > 1) {
            EXPECT_EQ(FilledWidth(page), c.filled - 1) << c.line;  // the last column is the light one
        }
        EXPECT_TRUE(CellShows(page, 100, 130, "Installing Slide Styles\nSunset", DT_NOPREFIX | DT_LEFT));
    }
    // Nothing counted: no division by zero, an empty bar.
    progress.fileCount = 0;
    progress.itemsDone = 0;
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(CellShows(page, 160, 180, "Item 0 of 0 - 0% complete.", DT_NOPREFIX | DT_LEFT | DT_SINGLELINE));

    // The worker's end: the next tick shows the completion page.
    ASSERT_TRUE(PumpUntilPage("step8WindowClass"));
}

// A copy that runs out of space (drive S:, 4 MB, made by the test rig): the failure
// page says which disk is full, the destination's or the log's, and nothing of the run
// is left, no partial file either.
TEST_F(WizardPagesTest, CopyOntoAFullDiskSaysSoAndLeavesNothingOfTheRun)
{
    ULARGE_INTEGER total;
    if (!GetDiskFreeSpaceExA("S:\\", nullptr, &total, nullptr) || total.QuadPart > (16ull << 20))
        GTEST_SKIP() << "no small drive S: (the test rig mounts a 4 MB tmpfs there where the machine allows it)";
    DeleteTree("S:\\host");
    // An old installation that reads styles from its own folder, with an earlier effect.
    AddHost(2500, "S:\\host\\");
    WriteWholeFile("S:\\host\\styles\\Earlier.lvs", "installed earlier");
    for (const char* name : {"o01.fvh", "o02.fvh", "o03.fvh"})
        pack.Write(std::string("styles_orlen\\") + name, std::string(1600000, 'o'));
    SetInstallerStep(7);
    ASSERT_TRUE(PumpUntilPage("stepErrorWindowClass"));
    char expected[1024];
    snprintf(expected, sizeof expected, TEXT_DISK_FULL_4118, "S:\\host\\styles");
    EXPECT_EQ(FailureMessage(), expected);
    EXPECT_EQ(EntryOrder("S:\\host\\styles"), std::vector<std::string>{"Earlier.lvs"});
    EXPECT_EQ(ReadWholeFile("S:\\host\\styles\\Earlier.lvs"), "installed earlier");
    DeleteTree("S:\\host");
    // The pack on the full disk: its log cannot grow.
    DeleteTree("S:\\pack");
    WriteWholeFile("S:\\pack\\styles_orlen\\a.fvh", "x");
    FillRecord("S:\\pack");
    AddHost(3120);
    WriteWholeFile("S:\\pack\\filler", "");
    FILE* filler = fopen("S:\\pack\\filler", "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    while (fwrite(block.data(), 1, block.size(), filler) == block.size() && fflush(filler) == 0) {
    }
    fclose(filler);
    SetInstallerStep(7);
    ASSERT_TRUE(PumpUntilPage("stepErrorWindowClass"));
    snprintf(expected, sizeof expected, TEXT_DISK_FULL_4118, "S:\\pack");
    EXPECT_EQ(FailureMessage(), expected);
    EXPECT_FALSE(PathExists(CommonData() + "\\Vantorix\\Lumivue\\Styles\\a.lvs"));
    DeleteTree("S:\\pack");
}

// The log cannot be opened: the worker's box, then the failure page, whose Close has
// the focus once the box is gone and the frame active again, so that Enter and Tab work.
TEST_F(WizardPagesTest, FailurePageAfterABoxGivesCloseTheFocus)
{
    AddHost(3120);
    pack.Write("styles_orlen\\a.fvh", "x");
    pack.MakeFolder("install.log");  // where the log should be
    ActivateWindow(frame);
    BoxAnswerer answerer(IDOK);
    SetInstallerStep(7);
    ASSERT_TRUE(PumpUntilPage("stepErrorWindowClass"));
    EXPECT_EQ(answerer.Result().text.substr(0, 43), "Error: Could not open log file for writing\n");
    ASSERT_TRUE(WaitForWorker(10000));
    HWND close = FindWindowExA(Page("stepErrorWindowClass"), nullptr, "BUTTON", "&Close");
    ASSERT_NE(close, nullptr);
    // Where the system puts the activation after the box differs; here it comes back.
    Pump();
    ASSERT_TRUE(ActivateWindow(frame));
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return GetFocus() == close;
    }, 5000)) << ClassName(GetFocus());
    RemoveDirectoryA(pack.Join("install.log").c_str());
}

}  // namespace
}  // namespace lvfx
