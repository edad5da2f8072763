// The game's millisecond clock, and sleeps that end as it turns over. The frame loop sleeps
// until a slot given in whole milliseconds; a sleep of that many milliseconds from wherever
// the clock was within its current millisecond overshot the slot by half a millisecond on
// average and up to a whole one. Every key press waited that out on top of the frame's margin,
// and the frame was shown that much after its slot. A sleep here ends when the clock turns
// over to the asked tick.
#pragma once

#include <cstdint>

class TickClock {
public:
    TickClock();                      // the clock starts at 0
    int32_t Now() const;              // 31 bits of milliseconds
    int64_t NowMicroseconds() const;  // Now() is this / 1000, to 31 bits
    // Until the clock reads its present tick plus `ms`; 0 only yields. Never wakes early.
    void Sleep(int ms) const;
    // Where such a sleep, begun `elapsed` nanoseconds after the clock's start, ends.
    static int64_t WakeAt(int64_t elapsed, int ms);
    void SleepUntilMicroseconds(int64_t at) const;

private:
    void SleepUntil(int64_t elapsed) const;
    int64_t start = 0;  // nanoseconds on the monotonic clock
};
