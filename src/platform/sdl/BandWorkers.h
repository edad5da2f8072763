// The helper threads that draw bands of the back buffer beside the game's own thread. Each
// band is handed out once, to whichever thread asks first, so a helper that the system keeps
// waiting only leaves more bands to the game's thread; the pixels never depend on who drew a
// band.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class BandWorkers {
public:
    using Job = void (*)(int band, void* context);
    static constexpr int kMaxHelpers = 3;

    BandWorkers() = default;
    ~BandWorkers() { Stop(); }
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // One helper per further processor, at most kMaxHelpers; or exactly `helpers`.
    void Start(int helpers = -1);
    void Stop();
    int Helpers() const { return static_cast<int>(threads.size()); }

    // Runs job(band) for every band 0..count-1 (count at most 65535) and returns when all
    // are done; the calling thread takes its share.
    void Run(int count, Job job, void* context);

    // Runs job(0, context) on a helper while this thread goes on, at once here without one;
    // one such job at a time. Bands handed out meanwhile are drawn by whoever is free.
    void RunInBackground(Job job, void* context);
    bool BackgroundFinished() const;
    void WaitForBackground();

    // Processor time the helpers have used since they started, in nanoseconds.
    int64_t CpuNanoseconds() const;

private:
    void HelperLoop();
    void Work(uint32_t generation);

    std::vector<std::thread> threads;
    std::vector<int64_t> clocks;  // clockid_t of each helper
    // generation << 32 | band count << 16 | next band: one word, so a band is claimed for
    // the job it belongs to and no other.
    std::atomic<uint64_t> claim{0};
    std::atomic<uint32_t> generation{0};
    std::atomic<int> done{0};
    std::atomic<bool> quitting{false};
    Job job = nullptr;  // published by the store of `claim`
    void* context = nullptr;
    // 0 none, 1 waiting for a helper, 2 running, 3 finished.
    std::atomic<int> background{0};
    Job backgroundJob = nullptr;  // published by the store of `background`
    void* backgroundContext = nullptr;
};
