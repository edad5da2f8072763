#pragma once

#include <cstdint>

// Holds the game at 60 frames per second. Each frame's slot is reckoned from the oldest of
// the last 120 release times, so a late frame is made up by the ones after it and the
// average over two seconds stays at 60.
class FramePacer {
public:
    static constexpr int kWindow = 120;

    void Pace();  // once per frame, after all drawing
    // A pause stops the schedule's clock: the first frame after it is due as if the pause had
    // never been, so no frames are run back to back to make the pause up.
    void Pause();
    void Resume();
    float Fps() const { return fps; }
    int StampCount() const { return count; }

private:
    int32_t Oldest() const { return stamps[first]; }
    int32_t Newest() const { return stamps[(first + count - 1) % (kWindow + 1)]; }
    void Append(int32_t stamp);

    // Release times, oldest first, in a ring so that no frame allocates.
    int32_t stamps[kWindow + 1] = {};
    int first = 0;
    int count = 0;
    float fps = 0.0f;
    int32_t frameCount = 0;
    bool paused = false;
    int32_t pausedAt = 0;
};
