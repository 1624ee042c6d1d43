// Times the engine's copy run against a bare CopyFileA loop over the same files.
// Not a test: run it through scripts/bench-engine. Usage:
//   engine_bench [small files] [small size] [large files] [large size] [rounds]
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/file_hash.h"
#include "base/text.h"
#include "engine/run.h"
#include "hosts/copy_plan.h"
#include "hosts/host_probe.h"
#include "base/scoped.h"
#include "record/install_record.h"
#include "record/log_file.h"
#include "record/seal_list.h"
#include "test_support.h"
#include "uninstall/log_replay.h"

using lvfx::DeleteTree;

namespace {

// Seconds on the performance counter; the frequency is read on the first call and kept in the
// static, whose initial zero marks it as not yet read.
double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The engine's copy run as the installing page starts it.
double EngineRound(const RunSetup& setup)
{
    double start = Now();
    StartInstallerThread(COPY_RUN, setup);
    RunResult result;
    // Polls for the result each millisecond; the elapsed time is taken as soon as the result is
    // there, before the wait for the worker below.
    while (!GetRunResult(&result))
        Sleep(1);
    double elapsed = Now() - start;
    // The worker thread is waited for before the outcome is checked or another round starts a run.
    WaitForWorker(INFINITE);
    // Any outcome but RUN_DONE ends the whole bench with exit code 2 and the failure text.
    if (result.outcome != RUN_DONE) {
        fprintf(stderr, "engine run failed: %s\n", result.failure.text);
        exit(2);
    }
    return elapsed;
}

// The same files with nothing but the search and CopyFileA.
double BareRound(const std::string& source, const std::string& destination)
{
    double start = Now();
    // The destination folder is made inside the timed span; when it already exists the call fails
    // and the copy goes on into it.
    CreateDirectoryA(destination.c_str(), nullptr);
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((source + "\\*.*").c_str(), &entry);
    do {
        // Names starting with a point are skipped, which covers the "." and ".." entries the
        // search returns and matches the engine passing over point names.
        if (entry.cFileName[0] == '.')
            continue;
        std::string name = entry.cFileName;
        // FALSE lets CopyFileA overwrite, so the repair rounds below can use this same loop as a
        // bare overwrite of files already there.
        if (!CopyFileA((source + "\\" + name).c_str(), (destination + "\\" + name).c_str(), FALSE)) {
            fprintf(stderr, "bare copy failed: %s\n", name.c_str());
            exit(2);
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return Now() - start;
}

// The uninstaller's work on the files: both logs replayed, the pack's first.
double UninstallRound(const InstallRecord& record)
{
    double start = Now();
    // Each pair is a log's path and the folder its lines are replayed against; the pack's log
    // comes first, so it is replayed first.
    const char* const logs[][2] = {{record.packLog, record.sourceFolder}, {record.entryLog, record.entryFolder}};
    for (const auto& log : logs) {
        ScopedFile file(OpenLogForReading(log[0]));
        int left = 0;
        // A log that cannot be opened is passed over instead of ending the round.
        if (file.Valid())
            ReplayInstallLog(file.Get(), ReplayScope{&record, log[1], nullptr, nullptr}, nullptr, &left);
    }
    return Now() - start;
}

// The same files deleted with nothing but the search and DeleteFileA.
double BareDeleteRound(const std::string& folder)
{
    double start = Now();
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    do {
        // Point names are skipped as in BareRound; the emptied folder itself is removed inside the
        // timed span.
        if (entry.cFileName[0] != '.')
            DeleteFileA((folder + "\\" + entry.cFileName).c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    RemoveDirectoryA(folder.c_str());
    return Now() - start;
}

size_t LogLineCount(const std::string& path)
{
    const std::string text = lvfx::ReadWholeFile(path);
    // Counts newline characters, so a last line without one is not counted.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The pack's list as a publisher would seal it: every content file's hash.
bool SealPack(const std::string& content, SealList* seal)
{
    std::string text;
    // Files are hashed in EntryOrder's order, each line naming the file by its path under
    // styles_orlen.
    for (const std::string& name : lvfx::EntryOrder(content)) {
        HANDLE file = CreateFileA((content + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        unsigned char hash[FILE_HASH_SIZE];
        char line[1024];
        const bool hashed = HashOpenFile(file, hash);
        // The handle is closed before the result is looked at, so a failed hash does not leave it
        // open.
        CloseHandle(file);
        // A failed hash or a failed FormatSealLine for any file makes the whole seal fail.
        if (!hashed || !FormatSealLine(hash, ("styles_orlen\\" + name).c_str(), line, sizeof line))
            return false;
        text += std::string(line) + "\n";
    }
    size_t badLine;
    // The joined lines are parsed back into seal; the number of a bad line is not looked at.
    return ReadSealList(text.c_str(), text.size(), seal, &badLine);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // An odd count takes the middle value, an even count the mean of the two middle ones: {1, 2,
    // 4, 9} gives (2 + 4) / 2 = 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Missing arguments take defaults of 3000 files of 4096 bytes, 4 files of 20 << 20 = 20971520
    // bytes, and 3 rounds; atoi gives 0 for text that is no number.
    int smallCount = argc > 1 ? atoi(argv[1]) : 3000;
    int smallSize = argc > 2 ? atoi(argv[2]) : 4096;
    int largeCount = argc > 3 ? atoi(argv[3]) : 4;
    int largeSize = argc > 4 ? atoi(argv[4]) : 20 << 20;
    int rounds = argc > 5 ? atoi(argv[5]) : 3;

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "lvfx-bench";
    // The root is removed first, so files left by an earlier run change neither the counts nor the
    // sizes.
    DeleteTree(root);
    CreateDirectoryA(root.c_str(), nullptr);
    std::string pack = root + "\\pack", content = pack + "\\styles_orlen", bare = root + "\\bare";
    CreateDirectoryA(pack.c_str(), nullptr);
    CreateDirectoryA(content.c_str(), nullptr);
    printf("pack: %d files of %d bytes and %d of %d bytes\n", smallCount, smallSize, largeCount, largeSize);
    fflush(stdout);
    for (int i = 0; i < smallCount; ++i)
        lvfx::WriteWholeFile(content + "\\small" + std::to_string(i) + ".fvh", std::string(smallSize, 's'));
    for (int i = 0; i < largeCount; ++i)
        lvfx::WriteWholeFile(content + "\\large" + std::to_string(i) + ".fvh", std::string(largeSize, 'l'));

    // One lower-edition host of a recent build: the set goes to the shared styles folder.
    hostInstallations[0].sku = SKU_ORLEN;
    hostInstallations[0].build = 3000;
    CopyText(hostInstallations[0].path, sizeof hostInstallations[0].path, (root + "\\host\\").c_str());
    // The record of a program in the pack, as start-up fills it.
    static InstallRecord record;
    wchar_t self[MAX_PATH + 1];
    // The record's own path is a setup.exe inside the pack folder, which is where its install.log
    // is removed from below.
    MultiByteToWideChar(CP_ACP, 0, (pack + "\\setup.exe").c_str(), -1, self, MAX_PATH + 1);
    SetOwnPath(&record, self);
    CopyText(record.volumeName, sizeof record.volumeName, "Bench");
    Failure failure = {};
    CompleteInstallRecord(&record, &failure);
    static CopyPlan plan;
    // The plan is built once, from the single host and the record's shared folders, and every
    // round below reuses it.
    BuildCopyPlan(PlanInputs{hostInstallations, record.sharedStyles, record.sharedTransitions, record.commonData},
                  &plan);
    const RunSetup setup = {&plan, &record, nullptr};
    // The folder under common application data that the engine's rounds copy into; it is removed
    // before each engine round so every round copies into an empty tree.
    std::string vendor = std::string(record.commonData) + "\\Vantorix";

    std::vector<double> engineTimes, bareTimes;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer cache.
        for (int turn = 0; turn < 2; ++turn) {
            // True for turn 0 of an even round and turn 1 of an odd one, so round 1 runs the
            // engine first, round 2 the bare loop first, and so on.
            bool engine = (turn == 0) == (round % 2 == 0);
            DeleteTree(vendor);
            DeleteTree(bare);
            // Removing the pack's log keeps what an earlier round wrote from reaching this one,
            // unlike the repair rounds below.
            DeleteFileA((pack + "\\install.log").c_str());
            double t = engine ? EngineRound(setup) : BareRound(content, bare);
            (engine ? engineTimes : bareTimes).push_back(t);
            printf("round %d %-6s %8.3f s\n", round + 1, engine ? "engine" : "bare", t);
            fflush(stdout);
        }
    }
    // Each round's pair ran back to back, so its ratio is least touched by drift.
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
        ratios.push_back(engineTimes[round] / bareTimes[round]);
    double engineMedian = Median(engineTimes), bareMedian = Median(bareTimes);
    printf("median engine %.3f s, bare %.3f s, ratio of medians %.3f, median of round ratios %.3f\n",
           engineMedian, bareMedian, engineMedian / bareMedian, Median(ratios));

    // The same install of a sealed pack (each file hashed as it is copied) against the
    // unsealed one, alternating.
    static SealList seal;
    if (!SealPack(content, &seal)) {
        fprintf(stderr, "could not seal the pack\n");
        return 2;
    }
    // Differs from setup only in carrying the seal list instead of nullptr.
    const RunSetup sealedSetup = {&plan, &record, &seal};
    std::vector<double> sealedTimes, unsealedTimes;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool sealed = (turn == 0) == (round % 2 == 0);
            DeleteTree(vendor);
            DeleteFileA((pack + "\\install.log").c_str());
            (sealed ? sealedTimes : unsealedTimes).push_back(EngineRound(sealed ? sealedSetup : setup));
        }
        // Both turns of the round have run by now, so back() gives this round's pair.
        printf("round %d sealed %8.3f s, unsealed %8.3f s\n", round + 1, sealedTimes.back(), unsealedTimes.back());
        fflush(stdout);
    }
    printf("sealed pack: median %.3f s, %.3f x the unsealed install (median %.3f s)\n", Median(sealedTimes),
           Median(sealedTimes) / Median(unsealedTimes), Median(unsealedTimes));

    // Repairs of the unchanged pack, against a bare loop overwriting the same files.
    std::vector<double> repairTimes, overwriteTimes;
    // One install and one bare copy come first, so every timed repair below finds all files
    // already in place.
    DeleteTree(vendor);
    DeleteFileA((pack + "\\install.log").c_str());
    EngineRound(setup);
    BareRound(content, bare);
    // The log's length right after the install, compared with its length after the ten repairs.
    const size_t installLines = LogLineCount(record.packLog);
    for (int repair = 1; repair <= 10; ++repair) {
        for (int turn = 0; turn < 2; ++turn) {
            // Repair 1 runs the bare loop first and repair 2 the engine first, alternating like
            // the rounds above.
            const bool engine = (turn == 0) == (repair % 2 == 0);
            const double t = engine ? EngineRound(setup) : BareRound(content, bare);
            (engine ? repairTimes : overwriteTimes).push_back(t);
        }
        printf("repair %2d %8.3f s, bare overwrite %8.3f s, log %zu lines\n", repair, repairTimes.back(),
               overwriteTimes.back(), LogLineCount(record.packLog));
        fflush(stdout);
    }
    printf("repair of the unchanged pack: median %.3f s, %.3f x the first install, %.3f x a bare overwrite; "
           "tenth repair %.3f x the first (each against its bare overwrite); "
           "log after ten repairs %zu lines, after the install %zu\n",
           Median(repairTimes), Median(repairTimes) / engineMedian, Median(repairTimes) / Median(overwriteTimes),
           (repairTimes.back() / overwriteTimes.back()) / (repairTimes.front() / overwriteTimes.front()),
           LogLineCount(record.packLog), installLines);

    // Uninstalls: after one install and after ten repairs, against a bare delete loop.
    std::vector<double> afterOne, afterTen, bareDeletes;
    for (int round = 0; round < rounds; ++round) {
        // Each round uninstalls twice, once after a single install and once after eleven engine
        // runs, since run counts from 0 to 10.
        for (int repairs : {0, 10}) {
            DeleteTree(vendor);
            DeleteFileA((pack + "\\install.log").c_str());
            for (int run = 0; run <= repairs; ++run)
                EngineRound(setup);
            (repairs ? afterTen : afterOne).push_back(UninstallRound(record));
        }
        // The bare folder is copied afresh just before it is deleted, as the previous bare delete
        // removed it.
        BareRound(content, bare);
        bareDeletes.push_back(BareDeleteRound(bare));
        printf("round %d uninstall after one install %8.3f s, after ten repairs %8.3f s, bare delete %8.3f s\n",
               round + 1, afterOne.back(), afterTen.back(), bareDeletes.back());
        fflush(stdout);
    }
    printf("uninstall: after one install %.3f x a bare delete; after ten repairs %.3f x after one\n",
           Median(afterOne) / Median(bareDeletes), Median(afterTen) / Median(afterOne));
    // The vendor folder lies outside root, so it is removed separately.
    DeleteTree(vendor);
    DeleteTree(root);
    return 0;
}
