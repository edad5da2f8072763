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

}  // namespace
