#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"
#include "platform.h"

namespace {

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec::Reset();
        rec::SetClock(5000);
    }
    // One frame that spends `workMs` before pacing; returns the wait it slept.
    int Frame(int workMs = 0) {
        rec::AdvanceClock(workMs);
        rec::ClearCalls();
        pacer.Pace();
        std::vector<rec::Call> sleeps = rec::CallsNamed("Sleep");
        EXPECT_EQ(sleeps.size(), 1u);
        return sleeps.empty() ? -1 : static_cast<int>(sleeps[0].num[0]);
    }
    // One turn of the loop with late reading: the wait before the keys are read, then
    // `workMs` of frame, then pacing. Times are on the fake clock.
    struct Turn {
        int pollWait = 0;
        int32_t polled = 0;
        int32_t released = 0;
        int Lead() const { return released - polled; }  // how long before its slot the frame read its keys
    };
    Turn LateFrame(int workMs) {
        rec::ClearCalls();
        pacer.WaitToPoll();
        Turn t;
        std::vector<rec::Call> sleeps = rec::CallsNamed("Sleep");
        EXPECT_LE(sleeps.size(), 1u);
        t.pollWait = sleeps.empty() ? 0 : static_cast<int>(sleeps[0].num[0]);
        t.polled = NowMilliseconds();
        rec::AdvanceClock(workMs);
        pacer.Pace();
        t.released = NowMilliseconds();
        return t;
    }
    FramePacer pacer;
};

TEST_F(FramePacerTest, FirstFrameDoesNotWait) {
    EXPECT_EQ(Frame(7), 0);
    EXPECT_EQ(NowMilliseconds(), 5007);
}

TEST_F(FramePacerTest, StartingFramesAreScheduledFromTheFirstStamp) {
    Frame();  // the first stamp, at 5000
    int released[121] = {};
    for (int n = 1; n <= 120; ++n) {
        Frame(3);
        released[n] = NowMilliseconds() - 5000;
        ASSERT_EQ(released[n], static_cast<int>(static_cast<float>(n) * 16.666666f)) << "frame " << n + 1;
    }
    EXPECT_EQ(released[1], 16);
    EXPECT_EQ(released[2], 33);
    EXPECT_EQ(released[60], 999);
    EXPECT_EQ(released[120], 1999);  // the 121st frame: 120 stamps, the oldest still the first
}

TEST_F(FramePacerTest, StallIsMadeUpByBackToBackFrames) {
    for (int i = 0; i < 200; ++i) Frame(2);
    EXPECT_EQ(Frame(500), 0);
    int backToBack = 0;
    int wait = 0;
    while ((wait = Frame()) == 0) ++backToBack;
    EXPECT_EQ(backToBack, 29);
    // Then the normal rhythm of 16 and 17 ms slots comes back.
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 17);
    for (int i = 0; i < 10; ++i) {
        int w = Frame();
        EXPECT_TRUE(w == 16 || w == 17) << w;
    }
}

TEST_F(FramePacerTest, UntilNextSlotIsTheWaitPaceSleeps) {
    Frame();
    for (int work : {3, 10, 16, 20, 0, 30, 1, 5}) {
        rec::AdvanceClock(work);
        int32_t expected = pacer.UntilNextSlot(NowMilliseconds());
        EXPECT_EQ(Frame(), expected) << "after " << work << " ms of work";
    }
}

// A host called back at the screen's rate runs a frame whenever one is due: 60 a second
// whatever the rate, and on a 60 Hz screen one every callback.
TEST_F(FramePacerTest, CallbacksAtAnyScreenRateRunSixtyFramesASecond) {
    struct Case {
        double hertz;
        int minFrames, maxFrames;
    };
    for (Case c : {Case{60.0, 600, 600}, Case{59.94, 595, 599}, Case{75.0, 599, 601}, Case{120.0, 599, 601},
                   Case{144.0, 599, 601}}) {
        rec::Reset();
        FramePacer host;
        int frames = 0;
        const int callbacks = static_cast<int>(c.hertz * 10.0);
        for (int i = 0; i < callbacks; ++i) {
            rec::SetClock(5000 + static_cast<int32_t>(i * 1000.0 / c.hertz));
            if (!host.Due(NowMilliseconds())) continue;
            host.Pace();
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames) << c.hertz << " Hz";
        EXPECT_LE(frames, c.maxFrames) << c.hertz << " Hz";
    }
}

TEST_F(FramePacerTest, RateIsFirstMeasuredAtFrame120AndThenEvery60Frames) {
    for (int i = 1; i < 120; ++i) {
        Frame(1);
        ASSERT_EQ(pacer.Fps(), 0.0f) << "frame " << i;
    }
    Frame(1);
    EXPECT_EQ(pacer.Fps(), 60.0f);
    // 25 ms frames: the rate stays until the next measurement, 60 frames later.
    for (int i = 121; i < 180; ++i) {
        Frame(25);
        ASSERT_EQ(pacer.Fps(), 60.0f) << "frame " << i;
    }
    Frame(25);
    // The last 120 stamps: 59 gaps of about 16.7 ms, then 60 of 25 ms (2483 ms / 119).
    EXPECT_EQ(pacer.Fps(), 47.9f);
}

TEST_F(FramePacerTest, PauseIsNotMadeUpAfterwards) {
    for (int i = 0; i < 200; ++i) Frame(2);
    float rate = pacer.Fps();
    pacer.Pause();
    rec::AdvanceClock(5000);
    pacer.Resume();
    // The frames after the pause keep the rhythm of 16 and 17 ms slots, as if it had not been.
    for (int i = 0; i < 130; ++i) {
        int w = Frame(2);
        ASSERT_TRUE(w == 14 || w == 15) << "frame " << i << " after the pause waited " << w;
    }
    // Neither is the pause counted in the rate.
    EXPECT_EQ(rate, 60.0f);
    EXPECT_EQ(pacer.Fps(), 60.0f);
}

// Regression: the late frame's stamp used to become the reference a window later, which then
// slept the stall out again every 120 frames.
TEST_F(FramePacerTest, AStallIsMadeUpOnceAndNeverComesBack) {
    for (int i = 0; i < 300; ++i) Frame(3);
    EXPECT_EQ(Frame(100), 0);  // frame k
    // About as many frames as fit into the stall run back to back, each gaining 13.7 ms.
    int backToBack = 0;
    while (Frame(3) == 0) ++backToBack;
    EXPECT_EQ(backToBack, 6);
    for (int frame = backToBack + 2; frame <= 500; ++frame) {
        int wait = Frame(3);
        ASSERT_TRUE(wait == 13 || wait == 14) << "frame k + " << frame << " waited " << wait;
    }
}

TEST_F(FramePacerTest, ASteadyLoadShowsSixty) {
    for (int work : {0, 3, 9, 15, 16}) {
        SetUp();
        pacer = FramePacer();
        for (int i = 1; i <= 600; ++i) {
            Frame(work);
            if (i >= 120) {
                ASSERT_EQ(pacer.Fps(), 60.0f) << work << " ms of work, frame " << i;
            }
        }
    }
}

TEST_F(FramePacerTest, ALongStallIsMadeUpByAtMostOneWindowOfFrames) {
    for (int i = 0; i < 300; ++i) Frame(3);
    EXPECT_EQ(Frame(10000), 0);
    int backToBack = 0;
    while (Frame() == 0) ++backToBack;
    EXPECT_EQ(backToBack, FramePacer::kWindow);
    for (int i = 0; i < 300; ++i) {
        int wait = Frame(3);
        ASSERT_TRUE(wait == 13 || wait == 14) << wait;
    }
    // The rate shown is the one really reached, also after the stall.
    EXPECT_EQ(pacer.Fps(), 60.0f);
}

TEST_F(FramePacerTest, TheClockWrappingMidRunPacesNormally) {
    rec::SetClock(0x7FFFFFFF - 2500);  // wraps to 0 after about 150 frames
    Frame();
    int32_t previous = NowMilliseconds();
    for (int i = 2; i <= 400; ++i) {
        int wait = Frame(3);
        int32_t now = NowMilliseconds();
        int32_t gap = static_cast<int32_t>((static_cast<uint32_t>(now) - static_cast<uint32_t>(previous)) &
                                           0x7FFFFFFFu);
        ASSERT_TRUE(wait == 13 || wait == 14) << "frame " << i << " waited " << wait;
        ASSERT_TRUE(gap == 16 || gap == 17) << "frame " << i;
        previous = now;
    }
    EXPECT_LT(NowMilliseconds(), 5000);  // it did wrap
    EXPECT_EQ(pacer.Fps(), 60.0f);
}

TEST_F(FramePacerTest, KeysAreReadAMarginBeforeTheSlotThatFollowsTheFramesCost) {
    LateFrame(3);  // the first frame: nothing to wait for, nothing measured yet
    EXPECT_EQ(pacer.MarginMs(), FramePacer::kMostMarginMs);
    EXPECT_EQ(LateFrame(3).Lead(), 16);  // read at once after the first frame
    EXPECT_EQ(pacer.MarginMs(), 3);
    for (int i = 0; i < 100; ++i) {
        Turn t = LateFrame(3);
        ASSERT_EQ(t.Lead(), 3) << i;  // just the frames' 3 ms
    }
    // One dear frame, say one the system held up, is shown late but leaves the margin alone;
    // so does a second.
    for (int dear = 1; dear <= 2; ++dear) {
        EXPECT_EQ(LateFrame(9).Lead(), 9);  // read 3 ms before its slot, shown 6 ms after it
        EXPECT_EQ(pacer.MarginMs(), 3);
        LateFrame(3);  // back on the schedule
    }
    // A third within the second widens it, until the first of them leaves the window.
    LateFrame(9);
    EXPECT_EQ(pacer.MarginMs(), 9);
    LateFrame(3);  // back on the schedule
    for (int i = 2; i <= 55; ++i) {
        Turn t = LateFrame(3);
        ASSERT_EQ(t.Lead(), 9) << i;
        ASSERT_EQ(pacer.MarginMs(), 9) << i;
    }
    LateFrame(3);
    EXPECT_EQ(pacer.MarginMs(), 3);
    EXPECT_EQ(LateFrame(3).Lead(), 3);
    // Frames dearer than a whole slot read right after the previous frame is shown, as
    // without the margin, until they are forgotten.
    for (int i = 0; i < 3; ++i) LateFrame(40);
    EXPECT_EQ(pacer.MarginMs(), FramePacer::kMostMarginMs);
    // Never closer to the slot than the least margin, however cheap the frames.
    for (int i = 0; i < 2 * FramePacer::kCostWindow; ++i) LateFrame(0);
    EXPECT_EQ(pacer.MarginMs(), FramePacer::kLeastMarginMs);
}

// Frames of 2.4 ms are read 2.4 ms before their slot: a margin in whole milliseconds kept the
// keys waiting up to one more, on every press.
TEST_F(FramePacerTest, TheMarginFollowsTheFramesCostToTheMicrosecond) {
    auto frame = [&](int32_t workUs) {
        pacer.WaitToPoll();
        const int64_t polled = platform_hooks::NowMicroseconds();
        rec::AdvanceClockMicroseconds(workUs);
        pacer.Pace();
        Turn t;
        t.polled = static_cast<int32_t>(polled);
        t.released = static_cast<int32_t>(platform_hooks::NowMicroseconds());
        return t;
    };
    const int32_t start = frame(2400).released / 1000 * 1000;  // the schedule starts on its tick
    for (int n = 1; n <= 200; ++n) {
        const Turn t = frame(2400);
        if (n < 3) continue;  // learning the cost
        ASSERT_EQ(pacer.MarginMicroseconds(), 2400) << n;
        ASSERT_EQ(t.Lead(), 2400) << n;
        // Shown on the schedule's own millisecond slots.
        const int32_t slot = start +
                             1000 * (static_cast<int32_t>(static_cast<float>(n % 120) * 16.666666f) + n / 120 * 1999);
        ASSERT_EQ(t.released, slot) << n;
    }
    // A cost that does not fill its last millisecond is not rounded down either.
    for (int i = 0; i < FramePacer::kCostWindow; ++i) frame(2999);
    EXPECT_EQ(pacer.MarginMicroseconds(), 2999);
    EXPECT_EQ(frame(2999).Lead(), 2999);
}

TEST_F(FramePacerTest, ReadingLateKeepsTheScheduleAndTheRate) {
    const int32_t start = LateFrame(3).released;  // the schedule's first stamp
    const int works[] = {1, 3, 5, 2, 14, 3, 25, 1, 2, 3};
    for (int n = 1; n <= 600; ++n) {
        Turn t = LateFrame(works[n % 10]);
        const int32_t slot = start + static_cast<int32_t>(static_cast<float>(n % 120) * 16.666666f) + n / 120 * 1999;
        // A frame is shown late only when its work did not fit between its read and its
        // slot; the schedule itself never moves.
        if (t.polled + works[n % 10] > slot) {
            ASSERT_EQ(t.released, t.polled + works[n % 10]) << n;
            // Once the margin has learnt the frames' cost, only those dearer than a slot.
            if (n > 60) {
                ASSERT_EQ(works[n % 10], 25) << n;
            }
        } else {
            ASSERT_EQ(t.released, slot) << n;
        }
        if (n >= 120) {
            ASSERT_EQ(pacer.Fps(), 60.0f) << n;
        }
    }
}

TEST_F(FramePacerTest, ReadingLateAStallIsMadeUpByAtMostOneWindowOfFrames) {
    for (int i = 0; i < 300; ++i) LateFrame(3);
    LateFrame(10000);
    int backToBack = 0;
    Turn t;
    while ((t = LateFrame(0)).pollWait == 0 && t.Lead() == 0) ++backToBack;
    EXPECT_EQ(backToBack, FramePacer::kWindow);
    for (int i = 0; i < 300; ++i) {
        Turn after = LateFrame(3);
        ASSERT_GT(after.pollWait, 0) << i;
        ASSERT_LE(after.Lead(), FramePacer::kMostMarginMs) << i;
    }
    EXPECT_EQ(pacer.Fps(), 60.0f);
}

TEST_F(FramePacerTest, NoWaitBeforeReadingWhilePaused) {
    for (int i = 0; i < 10; ++i) LateFrame(2);
    pacer.Pause();
    rec::ClearCalls();
    pacer.WaitToPoll();
    EXPECT_TRUE(rec::CallsNamed("Sleep").empty());
    rec::AdvanceClock(3000);
    pacer.Resume();
    // The frame that ends the pause was read without a wait, so its cost is not measured.
    rec::AdvanceClock(12);
    pacer.Pace();
    EXPECT_EQ(pacer.MarginMs(), 2);
    EXPECT_EQ(LateFrame(2).Lead(), 2);
}

}  // namespace
