#include "FramePacer.h"

#include "platform.h"

namespace {
constexpr float kFramePeriod = 16.666666f;
constexpr int kMeasureEvery = 60;
}  // namespace

void FramePacer::Append(int32_t stamp) {
    stamps[(first + count) % (kWindow + 1)] = stamp;
    ++count;
    if (count > kWindow) {
        first = (first + 1) % (kWindow + 1);
        --count;
    }
}

void FramePacer::Pause() {
    if (paused) return;
    paused = true;
    pausedAt = NowMilliseconds();
}

void FramePacer::Resume() {
    if (!paused) return;
    paused = false;
    int32_t pause = NowMilliseconds() - pausedAt;
    for (int i = 0; i < count; ++i) stamps[(first + i) % (kWindow + 1)] += pause;
}

void FramePacer::Pace() {
    ++frameCount;
    int32_t wait = 0;
    if (count > 0) {
        int32_t slot = static_cast<int32_t>(static_cast<float>(count) * kFramePeriod);
        wait = slot - (NowMilliseconds() - Oldest());
        if (wait < 0) wait = 0;
    }
    SleepMilliseconds(wait);
    Append(NowMilliseconds());
    if (frameCount == kMeasureEvery) {
        if (count >= kWindow) {
            float average = static_cast<float>(Newest() - Oldest()) / static_cast<float>(count - 1);
            if (average != 0.0f) {
                float rate = 1000.0f / average;
                fps = static_cast<float>(static_cast<int>(rate * 10.0f + 0.5f)) * 0.1f;
            }
        }
        frameCount = 0;
    }
}
