// A fresh installer state and host table for the engine's tests, a pack to install
// from, runs of the engine as the pages start them, and the shared effect folders
// emptied before and after.
#pragma once
#include <string>
#include <vector>

#include "engine/run.h"
#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {

// <common application data>\Vantorix\Lumivue\<sub>, as the host reads it.
std::string SharedFolder(const std::string& sub);
// Removes <common application data>\Vantorix and <Program Files>\Vantorix (the entries)
// with everything in them.
void ClearSharedFolders();

// Holds a file open with no sharing, so that copying onto it fails.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    HANDLE handle_;
};

class EngineTest : public StateTest {
protected:
    TempPack pack;
    TempFolder installRoot{"inst"};
    CopyPlan plan;      // decided from the host table by StartRun
    RunResult result;   // of the last run that RunWorker waited for

    void SetUp() override;
    void TearDown() override;

    // Records an installation in the next free slot, as the probe does.
    void AddHost(int sku, int build, const std::string& path);
    // Writes content files into one of the pack's content folders.
    void AddContent(const std::string& set, const std::vector<std::string>& names,
                    const std::string& bytes = "effect data");

    // Decides the plan from the host table, as start-up does, and starts a run over it.
    int StartRun(bool calculate);
    // Starts a run and waits for its end and its result (false on time-out).
    bool RunWorker(bool calculate);
    // The run's status text.
    static std::string Status();
    std::string FailureText() const { return result.failure.text; }

    std::string LogPath() const { return pack.Join("install.log"); }
    // The log's lines, each checked to end in CR LF on disk; the digits of a temporary
    // file's name (each a new one, checked) show as "*".
    std::vector<std::string> LogLines() const;
    // Runs the copy with the file at destination held open; returns the status then.
    std::string StatusWhenFailingAt(const std::string& destination);
};

}  // namespace lvfx
