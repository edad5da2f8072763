/*
 * Counts time since construction on the monotonic clock, which setting the wall clock does not
 * move. Both sleeps end in SleepUntil, which turns an offset from `start` into an absolute
 * deadline, so time spent before or between waits adds no drift.
 */
#include "TickClock.h"

#include <cerrno>
#include <ctime>

#include <sched.h>

namespace {
constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;

int64_t Monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}
}  // namespace

TickClock::TickClock() : start(Monotonic()) {}

int32_t TickClock::Now() const { return static_cast<int32_t>(((Monotonic() - start) / kNsPerMs) & 0x7FFFFFFF); }

int64_t TickClock::NowMicroseconds() const { return (Monotonic() - start) / 1000; }

// The division drops the part of the millisecond already gone: at 5,700,000 ns with `ms` 3 the
// result is 8,000,000, a sleep of 2.3 ms.
int64_t TickClock::WakeAt(int64_t elapsed, int ms) { return (elapsed / kNsPerMs + ms) * kNsPerMs; }

void TickClock::Sleep(int ms) const {
    if (ms <= 0) {
        sched_yield();
        return;
    }
    SleepUntil(WakeAt(Monotonic() - start, ms));
}

void TickClock::SleepUntilMicroseconds(int64_t at) const {
    if (at * 1000 > Monotonic() - start) SleepUntil(at * 1000);
}

void TickClock::SleepUntil(int64_t elapsed) const {
    const int64_t wake = start + elapsed;
    timespec at{};
    at.tv_sec = static_cast<time_t>(wake / kNsPerSecond);
    at.tv_nsec = static_cast<long>(wake % kNsPerSecond);
    // A signal cuts the sleep short: sleep on to the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
