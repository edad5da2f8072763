/*
 * Checks how many frames a logical button counts as held when keys and joypad bits change on the
 * recording backend. Frame() updates the keyboard, then the pad, and returns the count for Shot; a
 * count of 1 means a new press.
 */
#include <gtest/gtest.h>

#include "ResetSingletons.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"

namespace {

constexpr int kPadButton2 = 1 << 5;  // joypad bit of Shot

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { testutil::ResetSingletons(); }
    int Frame() {
        Keyboard::Instance().Update();
        Pad::Instance().Update();
        return Pad::Instance().HeldFrames(PadButton::Shot);
    }
};

TEST_F(InputTest, TappedKeyCountsOneThenZero) {
    rec::SetKey(kKeyZ, true);
    EXPECT_EQ(Frame(), 1);
    rec::SetKey(kKeyZ, false);
    EXPECT_EQ(Frame(), 0);
}

TEST_F(InputTest, EnterWhileZHeldMakesNoNewPress) {
    rec::SetKey(kKeyZ, true);
    Frame();
    Frame();
    rec::SetKey(kKeyEnter, true);
    EXPECT_EQ(Frame(), 3);  // Z's count keeps growing
    EXPECT_EQ(Frame(), 4);
    rec::SetKey(kKeyZ, false);
    // Z and Enter are counted separately and the larger count wins. Z had reached 4 and falls to
    // 0, while Enter has been down for 3 frames.
    EXPECT_EQ(Frame(), 3);  // drops to Enter's count, not a new press
}

TEST_F(InputTest, ReleasingZAsEnterGoesDownIsANewPress) {
    rec::SetKey(kKeyZ, true);
    Frame();
    Frame();
    rec::SetKey(kKeyZ, false);
    rec::SetKey(kKeyEnter, true);
    // Z drops to 0 on the frame Enter reaches 1, so nothing older hides the new press.
    EXPECT_EQ(Frame(), 1);
}

TEST_F(InputTest, HandOverFromJoypadToKeyboardIsANewPress) {
    rec::SetPad(kPadButton2);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Frame(), i);
    rec::SetPad(0);
    rec::SetKey(kKeyZ, true);
    EXPECT_EQ(Frame(), 1);
}

TEST_F(InputTest, EveryButtonFollowsItsKeyAndItsJoypadBit) {
    struct Case {
        PadButton button;
        int key;
        int padBit;
    };
    const Case cases[] = {
        {PadButton::Left, kKeyLeft, 1}, {PadButton::Up, kKeyUp, 3},          {PadButton::Right, kKeyRight, 2},
        {PadButton::Down, kKeyDown, 0}, {PadButton::Shot, kKeyZ, 5},         {PadButton::Shot, kKeyEnter, 5},
        {PadButton::Bomb, kKeyX, 4},    {PadButton::Slow, kKeyLeftShift, 8}, {PadButton::Abort, kKeyEscape, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        rec::ReleaseAllKeys();
        // A frame with nothing down returns the counts to 0; Shot comes up twice in the table and
        // would otherwise carry on counting.
        Frame();
        rec::SetKey(c.key, true);
        Frame();
        EXPECT_EQ(Pad::Instance().HeldFrames(c.button), 1);
        rec::ReleaseAllKeys();
        Frame();
        rec::SetPad(1 << c.padBit);
        Frame();
        Frame();
        // Two frames on the joypad against one on the key, so this also shows the joypad's count
        // growing.
        EXPECT_EQ(Pad::Instance().HeldFrames(c.button), 2);
    }
}

TEST_F(InputTest, OnlyTheMappedJoypadBitsCount) {
    rec::SetPad(1 << 6);  // joypad button 3: no logical button
    Frame();
    for (int b = 0; b < 8; ++b) EXPECT_EQ(Pad::Instance().HeldFrames(static_cast<PadButton>(b)), 0);
}

}  // namespace
