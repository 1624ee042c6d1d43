// A fresh installer state, host table and worker globals for the engine's tests, a
// pack to install from, and the shared effect folders emptied before and after.
#pragma once
#include <string>
#include <vector>

#include "state_fixture.h"
#include "test_support.h"

namespace lvfx {

// <common application data>\Vantorix\Lumivue\<sub>, as the host reads it.
std::string SharedFolder(const std::string& sub);
// Removes <common application data>\Vantorix with everything in it.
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

    void SetUp() override;
    void TearDown() override;

    // Closes the log and clears the worker's flags and texts, as before a run.
    static void ResetFlags();
    // Records an installation in the next free slot and counts it, as the probe does.
    void AddHost(int sku, int build, const std::string& path);
    // Writes content files into one of the pack's content folders.
    void AddContent(const std::string& set, const std::vector<std::string>& names,
                    const std::string& bytes = "effect data");

    // Starts a run the way the pages do and waits for installDone (false on time-out).
    bool RunWorker(bool calculate);
    // The run's status text and failure text as plain strings.
    static std::string Status();
    static std::string Failure();

    std::string LogPath() const { return pack.Join("install.log"); }
    // The log's lines, each checked to end in CR LF on disk.
    std::vector<std::string> LogLines() const;
    // Runs the copy with the file at destination held open; returns statusText then.
    std::string StatusWhenFailingAt(const std::string& destination);
};

}  // namespace lvfx
