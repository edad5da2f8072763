// The frame loop sleeps to a slot given in whole milliseconds: the sleep must end as the clock
// turns over to that tick, not a whole sleep's length after wherever within its millisecond
// the clock was (up to a millisecond later, on every frame and every key press).
#include <gtest/gtest.h>

#include "sdl/TickClock.h"

namespace {

TEST(TickClock, ASleepEndsAsTheClockTurnsOverToTheAskedTick) {
    struct Case {
        int64_t elapsedNs;
        int ms;
        int64_t wakeNs;
    };
    const Case cases[] = {
        {5'000'000, 3, 8'000'000},                          // on a tick
        {5'999'999, 3, 8'000'000},                          // at its very end: not 8.999 ms
        {5'000'001, 1, 6'000'000},                          // less than a millisecond: the tick still counts
        {0, 16, 16'000'000},                                // the first frame
        {2'147'483'647'000'000, 1, 2'147'483'648'000'000},  // the 31-bit tick count's last
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickClock::WakeAt(c.elapsedNs, c.ms), c.wakeNs) << c.elapsedNs << " + " << c.ms;
}

TEST(TickClock, SleepsNeverEndBeforeTheirTick) {
    TickClock clock;
    for (int ms : {1, 2, 5, 1, 3}) {
        const int32_t before = clock.Now();
        clock.Sleep(ms);
        EXPECT_GE(clock.Now(), before + ms);
    }
    const int32_t before = clock.Now();
    clock.Sleep(0);  // only yields
    EXPECT_GE(clock.Now(), before);
}

}  // namespace
