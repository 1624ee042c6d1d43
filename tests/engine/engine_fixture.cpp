/*
 * Implements the engine tests' fixture. Each test starts and ends with emptied shared folders and
 * a zeroed global host table; a test fills the table through AddHost and writes pack content
 * before it starts a run. StartRun rebuilds the copy plan from the host table at each call, so
 * hosts must be added before it. RunWorker waits up to 60 seconds for the run's result and then up
 * to 10 seconds for the worker, so neither a next run nor TearDown overlaps it. LogLines and
 * StatusWhenFailingAt read back what a finished run left, and HeldFile makes a copy onto one
 * destination fail.
 */
#include "tests/engine/engine_fixture.h"

#include <string.h>

#include <algorithm>

#include "hosts/copy_plan.h"
#include "hosts/host_probe.h"

namespace lvfx {

std::string SharedFolder(const std::string& sub)
{
    return CommonData() + "\\Vantorix\\Lumivue\\" + sub;
}

void ClearSharedFolders()
{
    DeleteTree(CommonData() + "\\Vantorix");
    DeleteTree(ProgramFiles() + "\\Vantorix");
}

HeldFile::HeldFile(const std::string& path)
{
    size_t slash = path.rfind('\\');
    CreateFolders(path.substr(0, slash));
    // Share mode 0 with CREATE_ALWAYS makes the file empty, truncating any old one, and keeps
    // every other open out until the destructor closes the handle.
    handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
}

HeldFile::~HeldFile()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

void EngineTest::SetUp()
{
    StateTest::SetUp();
    FillRecord(pack.Path());
    // The host table is global, so it is zeroed here and again in TearDown to keep one test's
    // hosts from reaching the next.
    memset(hostInstallations, 0, sizeof hostInstallations);
    result = RunResult{};
    ClearSharedFolders();
}

void EngineTest::TearDown()
{
    EXPECT_TRUE(WaitForWorker(10000));
    ClearSharedFolders();
    memset(hostInstallations, 0, sizeof hostInstallations);
    StateTest::TearDown();
}

void EngineTest::AddHost(int sku, int build, const std::string& path)
{
    int slot = 0;
    // The first slot whose sku is 0 counts as free, the same mark the zeroing in SetUp leaves.
    while (hostInstallations[slot].sku != 0)
        ++slot;
    HostInstallation& host = hostInstallations[slot];
    CopyText(host.path, sizeof host.path, path.c_str());
    host.sku = sku;
    host.build = build;
}

void EngineTest::AddContent(const std::string& set, const std::vector<std::string>& names, const std::string& bytes)
{
    pack.MakeFolder(set);
    for (const std::string& name : names)
        pack.Write(set + "\\" + name, bytes);
}

int EngineTest::StartRun(bool calculate)
{
    const InstallRecord& record = installerState->record;
    BuildCopyPlan(PlanInputs{hostInstallations, record.sharedStyles, record.sharedTransitions, record.commonData},
                  &plan);
    return StartInstallerThread(calculate ? CALCULATE_RUN : COPY_RUN, RunSetup{&plan, &record, nullptr});
}

bool EngineTest::RunWorker(bool calculate)
{
    StartRun(calculate);
    bool done = WaitUntil([&] { return GetRunResult(&result) != 0; }, 60000);
    // The worker's last steps come after the end; the next run waits for them.
    EXPECT_TRUE(WaitForWorker(10000));
    return done;
}

std::string EngineTest::Status()
{
    RunProgress progress;
    GetRunProgress(&progress);
    return progress.statusText;
}

std::vector<std::string> EngineTest::LogLines() const
{
    std::string bytes = ReadWholeFile(LogPath());
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line must end in CR LF; the CR is stripped from the kept text only when present, so a
    // line ending in a bare LF is kept whole but fails the expectation.
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_TRUE(end > start && bytes[end - 1] == '\r') << "line without CR LF at " << start;
        lines.push_back(bytes.substr(start, end - start - (end > start && bytes[end - 1] == '\r')));
    }
    // start reaches the size only when the bytes are empty or end in a newline.
    EXPECT_EQ(start, bytes.size()) << "the log ends in an unfinished line";
    std::vector<std::string> names;
    for (std::string& line : lines) {
        size_t at = line.rfind("\\~lvfx");
        // Only a line that ends exactly 26 characters after "\~lvfx" is taken as a temporary name:
        // 6 for "\~lvfx", 16 digits and 4 more.
        if (at == std::string::npos || line.size() != at + 6 + 16 + 4)
            continue;
        std::string name = line.substr(at + 6, 16);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << line;
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << "used twice: " << line;
        names.push_back(name);
        // The 16 digits become one "*" and the four characters after them stay, so every temporary
        // name compares equal however its digits were drawn.
        line.replace(at + 6, 16, "*");
    }
    return lines;
}

std::string EngineTest::StatusWhenFailingAt(const std::string& destination)
{
    // The file stays held through the whole run and is released only when held leaves scope, after
    // the status has been read.
    HeldFile held(destination);
    EXPECT_TRUE(RunWorker(false));
    EXPECT_EQ(result.outcome, RUN_FAILED);
    return Status();
}

}  // namespace lvfx
