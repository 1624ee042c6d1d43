#include "tests/engine/engine_fixture.h"

#include <string.h>

#include "engine/worker.h"
#include "hosts/host_probe.h"

namespace lvfx {

std::string SharedFolder(const std::string& sub)
{
    return CommonData() + "\\Vantorix\\Lumivue\\" + sub;
}

void ClearSharedFolders()
{
    DeleteTree(CommonData() + "\\Vantorix");
}

HeldFile::HeldFile(const std::string& path)
{
    size_t slash = path.rfind('\\');
    CreateFolders(path.substr(0, slash));
    handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
}

HeldFile::~HeldFile()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

void EngineTest::ResetFlags()
{
    if (installLogFile) {
        fclose(installLogFile);
        installLogFile = nullptr;
    }
    calculateMode = 0;
    installDone = 0;
    installFailed = 0;
    itemsDone = 0;
    workerCalculateMode = 0;
    statusText[0] = '\0';
    failureText[0] = '\0';
}

void EngineTest::SetUp()
{
    StateTest::SetUp();
    CopyText(installerState->sourceFolder, sizeof installerState->sourceFolder, pack.Path().c_str());
    CopyText(installerState->installFolder, sizeof installerState->installFolder, installRoot.Path().c_str());
    memset(hostInstallations, 0, sizeof hostInstallations);
    ResetFlags();
    ClearSharedFolders();
}

void EngineTest::TearDown()
{
    EXPECT_TRUE(WaitForWorker(10000));
    ResetFlags();
    ClearSharedFolders();
    memset(hostInstallations, 0, sizeof hostInstallations);
    StateTest::TearDown();
}

void EngineTest::AddHost(int sku, int build, const std::string& path)
{
    int slot = 0;
    while (hostInstallations[slot].sku != 0)
        ++slot;
    HostInstallation& host = hostInstallations[slot];
    CopyText(host.path, sizeof host.path, path.c_str());
    host.sku = sku;
    host.build = build;
    InstallerState& state = *installerState;
    ++(sku == SKU_KESTAVO ? state.InstallForKestavo : state.InstallForOrlen);
    ++(build >= BUILD_COMMON_DATA ? state.commonDataInstalls : state.userDataInstalls);
    state.version40Installs += build >= BUILD_VERSION_4_0;
    state.version45Installs += build >= BUILD_VERSION_4_5;
}

void EngineTest::AddContent(const std::string& set, const std::vector<std::string>& names, const std::string& bytes)
{
    pack.MakeFolder(set);
    for (const std::string& name : names)
        pack.Write(set + "\\" + name, bytes);
}

bool EngineTest::RunWorker(bool calculate)
{
    if (calculate) {
        installerState->bytesRequired = 0;
        installerState->fileCount = 0;
        calculateMode = 1;
        installDone = 0;
    } else {
        calculateMode = 0;
        installDone = 0;
        installFailed = 0;
        itemsDone = 0;
    }
    StartInstallerThread();
    bool done = WaitUntil([] { return installDone.load() != 0; }, 60000);
    // The worker's last steps come after installDone; the next run waits for them.
    EXPECT_TRUE(WaitForWorker(10000));
    return done;
}

std::string EngineTest::Status()
{
    return statusText;
}

std::string EngineTest::Failure()
{
    return failureText;
}

std::vector<std::string> EngineTest::LogLines() const
{
    std::string bytes = ReadWholeFile(LogPath());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_TRUE(end > start && bytes[end - 1] == '\r') << "line without CR LF at " << start;
        lines.push_back(bytes.substr(start, end - start - (end > start && bytes[end - 1] == '\r')));
    }
    EXPECT_EQ(start, bytes.size()) << "the log ends in an unfinished line";
    return lines;
}

std::string EngineTest::StatusWhenFailingAt(const std::string& destination)
{
    HeldFile held(destination);
    EXPECT_TRUE(RunWorker(false));
    EXPECT_EQ(installFailed.load(), 1);
    return Status();
}

}  // namespace lvfx
