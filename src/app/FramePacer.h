#pragma once

#include <cstdint>

// Holds the game at 60 frames per second. Frames are released on a fixed schedule of 1999 ms
// per 120 frames, so a late frame is made up by the ones after it and the average over two
// seconds stays at 60; the rate shown is measured from the real release times of the last
// 120 frames.
//
// The keys are read late: the loop waits until shortly before the next frame's slot
// (WaitToPoll), then reads the keys, runs the frame and shows it at its slot (Pace), so a key
// pressed meanwhile is on the screen a margin after the next read, not a whole frame later.
// The margin is what the recent frames cost from the read to the end of their drawing (all
// but the dearest two of the last second, and never under 2 ms): it grows as soon as
// frames get dearer, each of which overran its slot, and shrinks again once they have left
// the window.
class FramePacer {
public:
    static constexpr int kWindow = 120;
    static constexpr int kCostWindow = 60;  // frames whose cost sets the margin
    static constexpr int kSpareMs = 0;      // the dearest kept already covers most frames
    static constexpr int kPassedOver = 2;   // the dearest frames of the window that do not count
    static constexpr int kLeastMarginMs = 2;
    static constexpr int kMostMarginMs = 16;  // reading right after the previous frame is shown

    // Before the keys of a frame are read: sleeps until the frame's slot less the margin. No
    // wait before the first frame, after a late one or while paused.
    void WaitToPoll();
    void Pace();  // once per frame, after all drawing: sleeps until the frame's slot
    int MarginMs() const { return static_cast<int>(MarginMicroseconds() / 1000); }
    int32_t MarginMicroseconds() const;
    // Off: the keys are read right after the previous frame is shown (for measuring).
    void SetLateReading(bool on) { late = on; }
    // A pause stops the schedule's clock: the first frame after it is due as if the pause had
    // never been, so no frames are run back to back to make the pause up.
    void Pause();
    void Resume();
    // Milliseconds until the next frame's slot on the schedule, 0 when it is due or late: for
    // a host that cannot sleep and is called back instead (the browser's animation frames).
    int32_t UntilNextSlot(int32_t now) const;
    // Whether such a host, called back at `now`, runs the next frame: its slot has come or is
    // less than a quarter of a frame away, so that a callback a little early for its slot does
    // not leave the frame to the one after it. The schedule, not the screen's rate, sets the
    // pace: a 120 or 144 Hz screen still plays at 60.
    bool Due(int32_t now) const { return UntilNextSlot(now) <= kEarlyMs; }
    static constexpr int32_t kEarlyMs = 4;
    // Watching a replay faster: `frames` frames to each slot of the schedule, the ones before
    // the last run at once. 1 is the game's own pace.
    void SetFramesPerSlot(int frames) { framesPerSlot = frames < 1 ? 1 : frames; }
    float Fps() const { return fps; }
    int StampCount() const { return count; }

private:
    int32_t Oldest() const { return stamps[first]; }
    int32_t Newest() const { return stamps[(first + count - 1) % (kWindow + 1)]; }
    void Append(int32_t stamp);
    int32_t WaitForSlot(int32_t now);
    void Schedule(int32_t released);
    void Measure();
    int32_t NextSlot() const;
    void RecordCost(int32_t cost);

    // Release times, oldest first, in a ring so that no frame allocates; they only measure
    // the rate. Pacing against them let a late frame echo every 120 frames for ever: its
    // stamp became the reference of the frame a window later, which then waited the stall
    // out again.
    int32_t stamps[kWindow + 1] = {};
    int first = 0;
    int count = 0;
    float fps = 0.0f;
    int32_t frameCount = 0;
    // The schedule: frame n after the base is due at base + n x 16.666666 ms (truncated);
    // every 120 frames the base moves on by 1999 ms.
    int32_t scheduleBase = 0;
    int32_t framesSinceBase = 0;
    bool paused = false;
    int32_t pausedAt = 0;
    // Each frame's cost from its read to the end of its drawing, in microseconds: in whole
    // milliseconds the margin came out up to a millisecond longer than the frames needed,
    // and the keys were read that much earlier. In a ring, most recent last.
    int32_t costs[kCostWindow] = {};
    int costCount = 0;
    int nextCost = 0;
    bool late = true;
    int framesPerSlot = 1;
    int sinceSlot = 0;
    bool polled = false;   // WaitToPoll marked the read of the frame being run
    int64_t polledAt = 0;  // NowMicroseconds
};
