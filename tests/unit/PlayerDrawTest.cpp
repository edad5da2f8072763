/*
 * Checks what a player frame draws by comparing the recorded backend calls, their order and their
 * arguments, with values worked out by hand. The tests put the player into the wanted state, run
 * Frame() and read the log, which SetUp empties after loading. Tests that run many frames empty it
 * again before the frame they inspect, because the log keeps growing.
 */
#include <numbers>
#include <set>

#include "PlayerFixture.h"
#include "engine/FloatMath.h"

namespace {

using PlayerDrawTest = PlayerFixture;

std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const rec::Call& c : rec::Calls()) ops.push_back(c.op);
    return ops;
}

TEST_F(PlayerDrawTest, EverythingInOrderWithBeamBlinkAndMarker) {
    player.beamOn = true;
    player.lockTimer = -100;
    player.invincibleTimer = 6;  // 5 after this frame's count-down: an additive frame
    player.shots[0] = PlayerShot{1, 16, 0, 1, 100.0f, 300.0f, -1.8325958f, 20.0f};  // -105 degrees
    player.shots[3] = PlayerShot{1, 14, 0, 0, 200.0f, 300.0f, -fm::kHalfPi, 20.0f};
    rec::SetKey(kKeyLeftShift, true);
    Frame();

    // The additive blend is set just before the ship and reset right after it, so satellites,
    // shots, beam and marker are drawn normally.
    const std::vector<std::string> want = {"SetBilinear",       "SetBlendMode",      "DrawImageRotatedF",
                                           "SetBlendMode",      "DrawImageRotatedF", "DrawImageRotatedF",
                                           "DrawImageRotatedF",                       // satellites
                                           "DrawImageRotatedF", "DrawImageRotatedF",  // shots
                                           "DrawImageQuadF",    "DrawImageRotatedF", "SetBilinear"};
    ASSERT_EQ(Ops(), want);
    const std::vector<rec::Call>& c = rec::Calls();
    EXPECT_EQ(c[0].num, std::vector<double>({1}));
    EXPECT_EQ(c[1].num, std::vector<double>({2, 100}));
    EXPECT_EQ(c[2].num, std::vector<double>({336, 540, 1.0, 0.0, double(player.shipSlowImage), 1, 0, 0}));
    EXPECT_EQ(c[3].num, std::vector<double>({0, 0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c[4 + i].num, std::vector<double>({player.options[i].x, player.options[i].y, 1.0, 0.0,
                                                     double(player.optionImage), 1, 0, 0}));
    // Shots in pool order, turned by angle + pi/2: -105 degrees is drawn at -15 degrees.
    EXPECT_EQ(c[7].num[0], player.shots[0].x);
    EXPECT_EQ(c[7].num[1], player.shots[0].y);
    EXPECT_NEAR(c[7].num[3], -15.0 * std::numbers::pi / 180.0, 1e-6);
    EXPECT_EQ(c[7].num[4], player.shotImages[1]);
    EXPECT_EQ(c[8].num, std::vector<double>({200, 280, 1.0, 0.0, double(player.shotImages[0]), 1, 0, 0}));
    // Beam corners for a ship at (336, 540): 300 to either side at the ship, 500 to either side
    // 1000 pixels higher, so it widens upwards.
    EXPECT_EQ(c[9].num, std::vector<double>({36, 540, 636, 540, 836, -460, -164, -460, double(player.beamImage), 1}));
    // 1/40 is computed in float and then widened, since the double 1.0 / 40.0 differs and would
    // fail the exact comparison.
    EXPECT_EQ(c[10].num,
              std::vector<double>({336, 540, 1.5, double(1.0f / 40.0f), double(player.hitboxImage), 1, 0, 0}));
    EXPECT_EQ(c[11].num, std::vector<double>({0}));
}

TEST_F(PlayerDrawTest, PlainFrameDrawsShipAndSatellitesOnly) {
    // A negative timer keeps the ship out of the blink, whose last window covers 9 down to 0.
    player.invincibleTimer = -1;
    Frame();
    const std::vector<std::string> want = {"SetBilinear",       "DrawImageRotatedF", "DrawImageRotatedF",
                                           "DrawImageRotatedF", "DrawImageRotatedF", "SetBilinear"};
    ASSERT_EQ(Ops(), want);
    EXPECT_EQ(rec::Calls()[1].num[4], player.shipImage);
}

TEST_F(PlayerDrawTest, ShipBlinksTenFramesInThirtyWhileInvincible) {
    std::set<int32_t> additive;
    for (int start : {150, 120, 90, 60, 30, 0})
        for (int t = start; t < start + 10; ++t) additive.insert(t);
    // The timer starts at 180, so frame 1 shows 179, frame 180 shows 0, and the last five frames
    // go past the end of the invincibility.
    for (int frame = 1; frame <= 185; ++frame) {
        rec::ClearCalls();
        Frame();
        int32_t t = player.invincibleTimer;
        ASSERT_EQ(DrewAdditively(), additive.count(t) == 1) << "invincibleTimer " << t;
    }
}

TEST_F(PlayerDrawTest, AfterGameOverNothingShowsOnTheScreen) {
    player.lives = 0;
    RunUntilVulnerable();
    // Z is held so that a shot fired after the game over would add a fifth draw.
    rec::SetKey(kKeyZ, true);
    Frame(1);
    for (int frame = 0; frame < 10; ++frame) {
        rec::ClearCalls();
        Frame();
        std::vector<rec::Call> draws = rec::CallsNamed("DrawImageRotatedF");
        ASSERT_EQ(draws.size(), 4u);  // the ship and its satellites, no shots
        for (const rec::Call& d : draws) EXPECT_GT(d.num[1], 720.0);
    }
}

}  // namespace
