/*
 * Checks the bomb frame by frame through the player fixture: the trigger, the 180 frames of beam,
 * the 240 frames of lock and the 300 of invincibility. Keys are set through the recorder and hold
 * until changed, and each Frame call advances the game one step and returns the damage dealt to
 * the boss. F in the comments is the frame in which the bomb goes off, and the loops count frames
 * after it. The tests also cover presses that must not start a bomb, the marker's turning and the
 * drawing of the beam.
 */
#include "PlayerFixture.h"
#include "engine/FloatMath.h"

namespace {

using BombTest = PlayerFixture;

TEST_F(BombTest, TimelineOfABombHeldDownThroughout) {
    rec::SetKey(kKeyZ, true);
    Frame(0, true);
    Frame(0, true);  // the next Shot frame would fire a volley
    rec::SetKey(kKeyX, true);
    rec::ClearCalls();

    // F: the trigger takes the place of the volley.
    EXPECT_EQ(Frame(0, true), 100);
    EXPECT_EQ(Plays(player.bombSound), 1);
    EXPECT_EQ(rec::CallsNamed("PlaySoundHandle")[0].num[1], kPlayOnce);
    // The lock counts up by one a frame and ends at 0, so it reads -60 at F + 180 and 0 at F +
    // 240.
    EXPECT_EQ(player.lockTimer, -240);
    EXPECT_EQ(player.bombs, 1);
    EXPECT_TRUE(player.beamOn);
    EXPECT_EQ(player.invincibleTimer, 300);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(Plays(player.shotSound), 0);
    // The lock freezes the count at 2 instead of clearing it, which is why the volley comes in the
    // very frame the lock ends.
    EXPECT_EQ(player.fireCounter, 2);

    int32_t damage = 100;
    for (int after = 1; after <= 179; ++after) damage += Frame(0, true);
    EXPECT_TRUE(player.beamOn);
    // 100 a frame over 180 frames, the trigger frame included.
    EXPECT_EQ(damage, 18000);

    EXPECT_EQ(Frame(0, true), 0);  // F + 180
    EXPECT_FALSE(player.beamOn);
    EXPECT_EQ(player.lockTimer, -60);

    for (int after = 181; after <= 239; ++after) Frame(0, true);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_EQ(player.fireCounter, 2);
    Frame(0, true);  // F + 240: the kept count reaches 3 and the volley fires at once
    EXPECT_EQ(player.lockTimer, 0);
    EXPECT_EQ(ActiveShots(), 7);
    EXPECT_EQ(Plays(player.bombSound), 1);  // Bomb still held: no second bomb
    EXPECT_EQ(player.bombs, 1);

    for (int after = 241; after <= 299; ++after) Frame(0, true);
    Frame(1, true);  // F + 300: invincibleTimer 0, the hit is ignored
    EXPECT_EQ(player.lives, 3);
    Frame(1, true);  // F + 301
    EXPECT_EQ(player.lives, 2);
}

TEST_F(BombTest, APressDuringTheLockIsLost) {
    rec::SetKey(kKeyX, true);
    Frame();  // F
    rec::SetKey(kKeyX, false);
    for (int after = 1; after <= 99; ++after) Frame();
    rec::SetKey(kKeyX, true);
    // The key stays down past the end of the lock at F + 240. A bomb needs a new press, so holding
    // on does not set off a second one.
    for (int after = 100; after <= 250; ++after) Frame();
    EXPECT_EQ(Plays(player.bombSound), 1);
    EXPECT_EQ(player.bombs, 1);
    rec::SetKey(kKeyX, false);
    // One frame with the key up, so that the next key down counts as a new press.
    Frame();
    rec::SetKey(kKeyX, true);
    Frame();
    EXPECT_EQ(Plays(player.bombSound), 2);
    EXPECT_EQ(player.bombs, 0);
    EXPECT_EQ(player.lockTimer, -240);
}

TEST_F(BombTest, WithoutBombsThePressFiresTheVolley) {
    player.bombs = 0;
    rec::SetKey(kKeyZ, true);
    Frame();
    Frame();
    rec::SetKey(kKeyX, true);
    // The third frame with Shot held, when the volley is due; with no bombs the press does not
    // take its place.
    Frame();
    EXPECT_EQ(Plays(player.bombSound), 0);
    EXPECT_FALSE(player.beamOn);
    EXPECT_EQ(Plays(player.shotSound), 1);
    EXPECT_EQ(ActiveShots(), 7);
}

TEST_F(BombTest, NoBombDuringTheConversation) {
    rec::SetKey(kKeyX, true);
    Frame(0, false, true);
    EXPECT_EQ(Plays(player.bombSound), 0);
    EXPECT_EQ(player.bombs, 2);
    EXPECT_FALSE(player.beamOn);
    rec::SetKey(kKeyX, false);
    // The press made while talking is used up; the key must be seen released before it can
    // trigger.
    Frame();
    rec::SetKey(kKeyX, true);
    Frame();
    EXPECT_EQ(Plays(player.bombSound), 1);
}

TEST_F(BombTest, BeamHurtsOnlyAFightingBoss) {
    rec::SetKey(kKeyX, true);
    int32_t damage = 0;
    // 250 frames outlast both the beam and the lock, so no late damage can slip by. The bomb count
    // below proves that a bomb did go off.
    for (int frame = 0; frame < 250; ++frame) damage += Frame(0, false);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(player.bombs, 1);
}

TEST_F(BombTest, MarkerTurnsOnlyWithSlowDuringTheBeam) {
    // Takes the last matching draw on record, so it gives the newest frame's angle; -1 means the
    // marker was not drawn at all.
    auto lastHitboxAngle = [&]() {
        double angle = -1.0;
        for (const rec::Call& c : rec::CallsNamed("DrawImageRotatedF"))
            if (c.num[4] == player.hitboxImage) angle = c.num[3];
        return angle;
    };
    rec::SetKey(kKeyLeftShift, true);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(player.markerSpin, 0);
    EXPECT_EQ(lastHitboxAngle(), 0.0);

    rec::SetKey(kKeyX, true);
    Frame();  // F: the beam starts after this frame's movement
    EXPECT_EQ(player.markerSpin, 0);
    for (int after = 1; after <= 5; ++after) Frame();
    EXPECT_EQ(player.markerSpin, 5);
    rec::SetKey(kKeyLeftShift, false);
    for (int after = 6; after <= 8; ++after) Frame();
    // Releasing Slow during the beam pauses the count at 5 rather than resetting it, and the two
    // frames below carry on to 7.
    EXPECT_EQ(player.markerSpin, 5);
    rec::SetKey(kKeyLeftShift, true);
    rec::ClearCalls();
    Frame();
    Frame();
    EXPECT_EQ(player.markerSpin, 7);
    // The division is done in float and then widened: 7.0 / 40.0 in double is a slightly different
    // number and would fail the exact comparison.
    EXPECT_EQ(lastHitboxAngle(), static_cast<double>(7.0f / 40.0f));

    for (int after = 11; after <= 179; ++after) Frame();
    EXPECT_TRUE(player.beamOn);
    // Slow is held from F + 11 to F + 179, which is 169 more steps on top of the 7.
    EXPECT_EQ(player.markerSpin, 7 + 169);
    Frame();  // F + 180: the beam is off before the ship moves
    EXPECT_EQ(player.markerSpin, 0);
}

TEST_F(BombTest, BeamIsDrawnFromTheTriggerFrameOntoItsTrapezoid) {
    rec::SetKey(kKeyX, true);
    Frame();
    std::vector<rec::Call> quads = rec::CallsNamed("DrawImageQuadF");
    ASSERT_EQ(quads.size(), 1u);
    // Four x, y corners, then the image and a flag. The beam is 600 wide at y 540 and 1000 wide at
    // y -460, centred on x 336 at both ends.
    const std::vector<double> corners = {36, 540, 636, 540, 836, -460, -164, -460, double(player.beamImage), 1};
    EXPECT_EQ(quads[0].num, corners);
    for (int after = 1; after <= 179; ++after) Frame();
    // The record is not cleared in this test, so this is the total since F: one quad a frame for
    // 180 frames. The same total one frame later shows that the drawing has stopped.
    EXPECT_EQ(rec::CallsNamed("DrawImageQuadF").size(), 180u);
    Frame();
    EXPECT_EQ(rec::CallsNamed("DrawImageQuadF").size(), 180u);
}

}  // namespace
