#include "FramePacer.h"

#include <algorithm>
#include <cstdint>

#include "platform.h"

namespace {

constexpr float kFramePeriod = 16.666666f;
constexpr int kMeasureEvery = 60;
// The clock counts 31 bits of milliseconds and wraps after about 24.8 days; times are
// compared modulo 2^31 so the wrap is harmless.
constexpr uint32_t kClockMask = 0x7FFFFFFFu;

int32_t SlotAfter(int frames) { return static_cast<int32_t>(static_cast<float>(frames) * kFramePeriod); }

const int32_t kWindowMs = SlotAfter(FramePacer::kWindow);  // 1999

// `later` - `earlier` on the wrapping clock, for gaps shorter than 2^30 ms either way.
int32_t Gap(int32_t earlier, int32_t later) {
    uint32_t gap = (static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier)) & kClockMask;
    return gap >= (kClockMask >> 1) + 1 ? static_cast<int32_t>(gap) - static_cast<int32_t>(kClockMask) - 1
                                        : static_cast<int32_t>(gap);
}

int32_t ClockPlus(int32_t time, int32_t ms) {
    return static_cast<int32_t>((static_cast<uint32_t>(time) + static_cast<uint32_t>(ms)) & kClockMask);
}

}  // namespace

void FramePacer::Append(int32_t stamp) {
    stamps[(first + count) % (kWindow + 1)] = stamp;
    ++count;
    if (count > kWindow) {
        first = (first + 1) % (kWindow + 1);
        --count;
    }
}

// A frame more than a window behind its slot gives up the rest, so that a long stall is
// made up by at most one window of frames run back to back.
int32_t FramePacer::WaitForSlot(int32_t now) {
    if (count == 0) return 0;
    int32_t wait = Gap(now, ClockPlus(scheduleBase, SlotAfter(framesSinceBase)));
    if (wait < -kWindowMs) {
        scheduleBase = ClockPlus(scheduleBase, -wait - kWindowMs);
        wait = -kWindowMs;
    }
    return wait < 0 ? 0 : wait;
}

int32_t FramePacer::UntilNextSlot(int32_t now) const {
    if (count == 0) return 0;
    int32_t wait = Gap(now, ClockPlus(scheduleBase, SlotAfter(framesSinceBase)));
    return wait < 0 ? 0 : wait;
}

void FramePacer::Schedule(int32_t released) {
    if (count == 0) {
        scheduleBase = released;
        framesSinceBase = 0;
    }
    if (framesSinceBase == kWindow) {
        scheduleBase = ClockPlus(scheduleBase, kWindowMs);
        framesSinceBase = 0;
    }
    ++framesSinceBase;
}

void FramePacer::Measure() {
    if (count < kWindow) return;
    float average = static_cast<float>(Gap(Oldest(), Newest())) / static_cast<float>(count - 1);
    if (average == 0.0f) return;
    float rate = 1000.0f / average;
    fps = static_cast<float>(static_cast<int>(rate * 10.0f + 0.5f)) * 0.1f;
}

void FramePacer::Pause() {
    if (paused) return;
    paused = true;
    pausedAt = NowMilliseconds();
}

// The schedule and the measured stamps move on by the pause, so the frames after it keep
// their rhythm and the pause is neither made up nor counted in the rate.
void FramePacer::Resume() {
    if (!paused) return;
    paused = false;
    int32_t pause = Gap(pausedAt, NowMilliseconds());
    for (int i = 0; i < count; ++i) {
        int32_t& stamp = stamps[(first + i) % (kWindow + 1)];
        stamp = ClockPlus(stamp, pause);
    }
    scheduleBase = ClockPlus(scheduleBase, pause);
    polledAt += int64_t{pause} * 1000;
}

int32_t FramePacer::NextSlot() const { return ClockPlus(scheduleBase, SlotAfter(framesSinceBase)); }

int32_t FramePacer::MarginMicroseconds() const {
    constexpr int32_t kUs = 1000;
    if (costCount == 0) return kMostMarginMs * kUs;
    // The dearest few are passed over: a frame the system held up once need not cost every
    // press of the next second a longer wait.
    int32_t sorted[kCostWindow];
    std::copy(costs, costs + costCount, sorted);
    const int keep = std::max(0, costCount - 1 - kPassedOver);
    std::nth_element(sorted, sorted + keep, sorted + costCount);
    return std::clamp(sorted[keep] + kSpareMs * kUs, kLeastMarginMs * kUs, kMostMarginMs * kUs);
}

void FramePacer::RecordCost(int32_t cost) {
    costs[nextCost] = std::max<int32_t>(cost, 0);
    nextCost = (nextCost + 1) % kCostWindow;
    costCount = std::min(costCount + 1, kCostWindow);
}

void FramePacer::WaitToPoll() {
    polled = false;
    if (count == 0 || paused || !late) return;
    // The slot lies on a tick of the millisecond clock; the read, a margin before it, need not.
    const int64_t now = platform_hooks::NowMicroseconds();
    const int32_t nowMs = static_cast<int32_t>((now / 1000) & kClockMask);
    const int64_t slot = (now / 1000 + Gap(nowMs, NextSlot())) * 1000;
    platform_hooks::SleepUntilMicroseconds(slot - MarginMicroseconds());
    polled = true;
    polledAt = platform_hooks::NowMicroseconds();
}

void FramePacer::Pace() {
    if (framesPerSlot > 1 && ++sinceSlot < framesPerSlot) return;
    sinceSlot = 0;
    ++frameCount;
    int32_t drawn = NowMilliseconds();
    if (polled)
        RecordCost(static_cast<int32_t>(std::min<int64_t>(platform_hooks::NowMicroseconds() - polledAt, INT32_MAX)));
    polled = false;
    SleepMilliseconds(WaitForSlot(drawn));
    int32_t released = NowMilliseconds();
    Schedule(released);
    Append(released);
    if (frameCount == kMeasureEvery) {
        Measure();
        frameCount = 0;
    }
}
