/*
 * Starts and stops the helper threads and passes them two kinds of work: numbered bands and one
 * background job. Run publishes a job under a new generation number; woken helpers and the caller
 * then claim bands in Work until none are left. The background job moves through its own state
 * word, so a helper or a waiting caller can take it. Run, RunInBackground and Stop change shared
 * fields without a lock, so calls to them must not overlap.
 */
#include "BandWorkers.h"

#include <pthread.h>

#include <ctime>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

inline void Pause() {
#if defined(__SSE2__)
    _mm_pause();
#endif
}

// Bands are short; waiting a few microseconds for the last one beats a trip through the
// kernel.
constexpr int kSpins = 1000;

}  // namespace

void BandWorkers::Start(int helpers) {
    Stop();
    // Eight processors give 7, cut to kMaxHelpers below; an unknown count, reported as 0, gives no
    // helpers.
    if (helpers < 0) {
        unsigned processors = std::thread::hardware_concurrency();
        helpers = processors > 1 ? static_cast<int>(processors) - 1 : 0;
    }
    if (helpers > kMaxHelpers) helpers = kMaxHelpers;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    helpers = 0;  // a page served by any static host has one thread: the game's draws it all
#endif
    quitting.store(false);
    for (int i = 0; i < helpers; ++i) {
        threads.emplace_back([this] { HelperLoop(); });
        clockid_t clock{};
        clocks.push_back(pthread_getcpuclockid(threads.back().native_handle(), &clock) == 0 ? clock : -1);
    }
}

void BandWorkers::Stop() {
    if (threads.empty()) return;
    // A background job still waiting is finished here, since helpers leave without looking for one
    // once `quitting` is set.
    WaitForBackground();
    quitting.store(true);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
    clocks.clear();
}

int64_t BandWorkers::CpuNanoseconds() const {
    int64_t total = 0;
    for (int64_t clock : clocks) {
        timespec used{};
        if (clock != -1 && clock_gettime(static_cast<clockid_t>(clock), &used) == 0)
            total += static_cast<int64_t>(used.tv_sec) * 1000000000 + used.tv_nsec;
    }
    return total;
}

// With generation 5 and three bands, `claim` starts at 0x500030000 and each claim adds 1. At band
// 3, or once another generation is stored, the thread leaves.
void BandWorkers::Work(uint32_t forGeneration) {
    for (;;) {
        uint64_t c = claim.load(std::memory_order_acquire);
        uint32_t band = static_cast<uint32_t>(c & 0xFFFF), count = static_cast<uint32_t>((c >> 16) & 0xFFFF);
        if ((c >> 32) != forGeneration || band >= count) return;
        if (!claim.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) continue;
        // The job's fields cannot change here: Run does not return until this band is counted in
        // `done`.
        job(static_cast<int>(band), context);
        if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<int>(count)) done.notify_all();
    }
}

void BandWorkers::HelperLoop() {
    uint32_t seen = 0;
    for (;;) {
        generation.wait(seen, std::memory_order_acquire);
        if (quitting.load()) return;
        seen = generation.load(std::memory_order_acquire);
        // After a wake-up for a background job alone, `claim` still holds an older generation, so
        // this returns at once.
        Work(seen);
        int waiting = 1;
        if (background.compare_exchange_strong(waiting, 2, std::memory_order_acq_rel)) {
            backgroundJob(0, backgroundContext);
            background.store(3, std::memory_order_release);
            background.notify_all();
        }
    }
}

void BandWorkers::RunInBackground(Job newJob, void* newContext) {
    WaitForBackground();
    if (threads.empty()) {
        newJob(0, newContext);
        background.store(3);
        return;
    }
    backgroundJob = newJob;
    backgroundContext = newContext;
    background.store(1, std::memory_order_release);
    generation.fetch_add(1, std::memory_order_release);
    generation.notify_all();
}

bool BandWorkers::BackgroundFinished() const {
    int state = background.load(std::memory_order_acquire);
    return state == 0 || state == 3;
}

void BandWorkers::WaitForBackground() {
    for (int state = background.load(std::memory_order_acquire); state == 1 || state == 2;
         state = background.load(std::memory_order_acquire)) {
        // Only one thread can move the state from 1 to 2, so the job runs once even if a helper
        // reaches for it now.
        int waiting = 1;
        if (background.compare_exchange_strong(waiting, 2, std::memory_order_acq_rel)) {  // not taken yet: do it here
            backgroundJob(0, backgroundContext);
            background.store(3, std::memory_order_release);
            background.notify_all();
            return;
        }
        background.wait(2, std::memory_order_acquire);
    }
}

void BandWorkers::Run(int count, Job newJob, void* newContext) {
    if (threads.empty() || count <= 1) {
        for (int band = 0; band < count; ++band) newJob(band, newContext);
        return;
    }
    job = newJob;
    context = newContext;
    done.store(0, std::memory_order_relaxed);
    uint32_t g = generation.load(std::memory_order_relaxed) + 1;
    // Stored before `generation`, so a helper that sees the new number also finds its bands, the
    // job and the zeroed `done`.
    claim.store((static_cast<uint64_t>(g) << 32) | (static_cast<uint64_t>(count) << 16), std::memory_order_release);
    generation.store(g, std::memory_order_release);
    generation.notify_all();
    Work(g);
    int finished = done.load(std::memory_order_acquire);
    for (int spin = 0; finished != count && spin < kSpins; ++spin) {
        Pause();
        finished = done.load(std::memory_order_acquire);
    }
    // The wait may end before the last band is counted, so the count is checked again.
    while (finished != count) {
        done.wait(finished, std::memory_order_acquire);
        finished = done.load(std::memory_order_acquire);
    }
}
