/*
 * Checks a laser's corners, its hit test, the turning of its angle and its place in the drawing
 * order. PlaceLaser sets up the beam and UpdateLasers works out two rectangles, one to draw and
 * one to hit; TestPlayerHit and DrawBattle then use those stored corners. A change to the angle
 * therefore has no effect on either until the next update, and the tests call UpdateLasers before
 * they look at a beam.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BossTestSupport.h"
#include "engine/FloatMath.h"

namespace {

using boss_test::NewBoss;
using boss_test::Ops;

// The beam of the examples: root (100, 100), half width 10, length 200.
LaserSpec Beam(float hitScale, float angle = 0.0f) {
    // At angle 0 the drawn beam covers x from 100 to 300 and y from 90 to 110.
    return {.halfWidth = 10, .angle = angle, .length = 200, .hitScale = hitScale, .rootX = 100, .rootY = 100};
}

// Lays the corners out as x, y, x, y and so on, so a whole rectangle can be compared, and printed
// on failure, as one vector.
std::vector<float> Flat(const LaserPoint (&corners)[4]) {
    std::vector<float> v;
    for (const LaserPoint& p : corners) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

TEST(Laser, CornersOfAFullBeamAlongX) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(1.0f));
    boss->UpdateLasers();
    const Laser& l = boss->lasers[i];
    // The order of the corners: root at +y, root at -y, tip at -y, tip at +y. The drawing call
    // takes them in the same order.
    const std::vector<float> drawn = {100, 110, 100, 90, 300, 90, 300, 110};
    EXPECT_EQ(Flat(l.drawCorners), drawn);
    EXPECT_EQ(Flat(l.hitCorners), drawn);  // hitScale 1: the hit rectangle is the drawn one
    EXPECT_EQ(l.age, 1);
}

TEST(Laser, HalfScaleNarrowsTheHitRectangleAndPullsInItsEnds) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(0.5f));
    boss->UpdateLasers();
    const Laser& l = boss->lasers[i];
    EXPECT_EQ(Flat(l.drawCorners), (std::vector<float>{100, 110, 100, 90, 300, 90, 300, 110}));
    // x from 110 to 283 1/3, y from 95 to 105.
    EXPECT_EQ((std::vector<float>{l.hitCorners[0].x, l.hitCorners[0].y, l.hitCorners[1].x, l.hitCorners[1].y,
                                  l.hitCorners[2].y, l.hitCorners[3].y}),
              (std::vector<float>{110, 105, 110, 95, 95, 105}));
    // 283 1/3 has no exact float, so it is compared loosely. The two ends do not move alike: the
    // root end comes in by 10, the tip by 16 2/3, while the half width goes from 10 to 5.
    EXPECT_FLOAT_EQ(l.hitCorners[2].x, 283.33334f);
    EXPECT_FLOAT_EQ(l.hitCorners[3].x, 283.33334f);
}

struct Probe {
    const char* what;
    float hitScale, angle;
    float px, py;
    int hit;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in Probe's
// namespace. Without it a failing probe would be shown as raw bytes.
void PrintTo(const Probe& p, std::ostream* os) { *os << p.what; }

class LaserProbes : public ::testing::TestWithParam<Probe> {};

// A point exactly on an edge is a miss: at full scale y = 109.99 hits and y = 110 does not.
TEST_P(LaserProbes, HitOnlyStrictlyInsideTheHitRectangle) {
    const Probe& p = GetParam();
    auto boss = NewBoss();
    boss->PlaceLaser(Beam(p.hitScale, p.angle));
    boss->UpdateLasers();
    EXPECT_EQ(boss->TestPlayerHit(p.px, p.py), p.hit) << p.what;
}

// A quarter turn from +x to +y, which points down the screen.
constexpr float kDown = fm::kHalfPi;

// Pairs of probes lie 0.01 to either side of an edge. The half-scale ones test the narrowed
// rectangle, 110 to 283 1/3 by 95 to 105, and scale 0 misses even on the axis. Pointing down, the
// beam covers x 90 to 110 and y 100 to 300, so (150, 100), on the axis of the beam along x, is now
// a miss.
INSTANTIATE_TEST_SUITE_P(
    Lasers, LaserProbes,
    ::testing::Values(
        Probe{"full: on the axis", 1, 0, 150, 100, 1}, Probe{"full: beyond the side", 1, 0, 150, 111, 0},
        Probe{"full: just inside the side", 1, 0, 150, 109.99f, 1}, Probe{"full: on the side", 1, 0, 150, 110, 0},
        Probe{"full: behind the root", 1, 0, 99.99f, 100, 0}, Probe{"full: just before the tip", 1, 0, 299.99f, 100, 1},
        Probe{"full: past the tip", 1, 0, 300.01f, 100, 0},
        Probe{"half: inside the near end", 0.5f, 0, 110.01f, 100, 1},
        Probe{"half: outside the near end", 0.5f, 0, 109.99f, 100, 0},
        Probe{"half: on the near end", 0.5f, 0, 110, 100, 0},
        Probe{"half: inside the far end", 0.5f, 0, 283.33f, 100, 1},
        Probe{"half: outside the far end", 0.5f, 0, 283.34f, 100, 0},
        Probe{"half: inside the top", 0.5f, 0, 200, 95.01f, 1}, Probe{"half: outside the top", 0.5f, 0, 200, 94.99f, 0},
        Probe{"half: inside the bottom", 0.5f, 0, 200, 104.99f, 1},
        Probe{"half: outside the bottom", 0.5f, 0, 200, 105.01f, 0}, Probe{"half: on the bottom", 0.5f, 0, 200, 105, 0},
        Probe{"zero: on the axis", 0, 0, 150, 100, 0}, Probe{"zero: on the drawn root", 0, 0, 100.5f, 100, 0},
        Probe{"down: on the axis", 1, kDown, 100, 150, 1}, Probe{"down: right of it", 1, kDown, 110.01f, 150, 0},
        Probe{"down: above the root", 1, kDown, 100, 99.99f, 0}, Probe{"down: past the tip", 1, kDown, 100, 300.01f, 0},
        Probe{"down: the along-x point", 1, kDown, 150, 100, 0}));

TEST(Laser, OnlyLiveLasersWithAHitScaleHurt) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(1.0f));
    boss->UpdateLasers();
    boss->lasers[i].state = 2;  // updated, but neither drawn nor hurting
    EXPECT_EQ(boss->TestPlayerHit(150, 100), 0);
    boss->lasers[i].state = 1;
    boss->lasers[i].hitScale = 0;  // the rectangle from the last update stays, but it is off
    EXPECT_EQ(boss->TestPlayerHit(150, 100), 0);
    // A small scale is enough to switch the hit test on again. The corners are still those worked
    // out at scale 1, since no update has run in between.
    boss->lasers[i].hitScale = 0.01f;
    EXPECT_EQ(boss->TestPlayerHit(150, 100), 1);
}

// The placed angle holds for ages 0 to 11 whatever the attack writes; from then on it sticks.
TEST(Laser, PlacedAngleHeldForTwelveUpdates) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(1.0f, 0.5f));
    Laser& l = boss->lasers[i];
    std::vector<float> angles, sweeps;
    for (int update = 1; update <= 14; ++update) {
        // Update n is preceded by a write of 2 + n, so each write can be told from the others and
        // from the placed 0.5.
        l.angle = 2.0f + update;  // the attack turns the beam before each update
        boss->UpdateLasers();
        angles.push_back(l.angle);
        sweeps.push_back(l.sweepFrames);
    }
    // Twelve updates put the angle back to 0.5; the 13th and 14th leave the written 15 and 16.
    // sweepFrames reads 10 after the first eleven updates and 0 after the last three, one update
    // earlier than the angle is released.
    std::vector<float> expectedAngles(12, 0.5f), expectedSweeps(11, 10.0f);
    expectedAngles.push_back(15.0f);
    expectedAngles.push_back(16.0f);
    for (int k = 0; k < 3; ++k) expectedSweeps.push_back(0.0f);
    EXPECT_EQ(angles, expectedAngles);
    EXPECT_EQ(sweeps, expectedSweeps);
    EXPECT_EQ(l.startAngle, 0.5f);
    EXPECT_EQ(l.age, 14);
}

TEST(Laser, SweepTurnsFromTheStartAngleUntilAgeEleven) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(1.0f, 0.5f));
    Laser& l = boss->lasers[i];
    // Set after placing. The angle then moves by a tenth of this on each update, starting from the
    // placed angle.
    l.sweepAngle = 1.0f;
    std::vector<float> angles;
    for (int update = 1; update <= 13; ++update) {
        boss->UpdateLasers();
        angles.push_back(l.angle);
    }
    std::vector<float> expected;
    // Runs from 0.5 at age 0 to 1.6 at age 11, one step beyond the full sweep of 1.0, which is
    // reached at age 10. The sum is written so that it rounds as the laser's own does, because the
    // vectors are compared exactly.
    for (int age = 0; age <= 11; ++age) expected.push_back(0.5f + 1.0f / 10.0f * static_cast<float>(age));
    expected.push_back(expected.back());  // the last value stays
    EXPECT_EQ(angles, expected);
}

// Corners come from the values at the start of the update: the sweep's turn and an attack's
// write after the update show one frame later, in the picture and in the hit test.
TEST(Laser, CornersLagOneFrameBehindAnAngleChange) {
    auto boss = NewBoss();
    int i = boss->PlaceLaser(Beam(1.0f));
    Laser& l = boss->lasers[i];
    l.sweepAngle = 1.0f;
    boss->UpdateLasers();
    boss->UpdateLasers();  // age 1: the sweep turns to 0.1 after the corners
    // Age 0 left the angle at 0 and age 1 turned it to 0.1, yet the corners checked next are still
    // those of angle 0.
    EXPECT_EQ(l.angle, 0.1f);
    EXPECT_EQ(Flat(l.drawCorners), (std::vector<float>{100, 110, 100, 90, 300, 90, 300, 110}));
    boss->UpdateLasers();
    // Corner 2 is 200 along the beam and 10 to its -y side, which at 0.1 radians comes to about
    // (300.0, 110.0). The tolerance allows for float sines and cosines.
    EXPECT_NEAR(l.drawCorners[2].x, 100 + 10 * std::sin(0.1) + 200 * std::cos(0.1), 2e-4);
    EXPECT_NEAR(l.drawCorners[2].y, 100 - 10 * std::cos(0.1) + 200 * std::sin(0.1), 2e-4);

    // Thirteen updates in all, past the ages 0 to 11 in which a written angle is overwritten, so
    // the writes below stick.
    for (int k = 0; k < 10; ++k) boss->UpdateLasers();  // the sweep is over
    l.angle = 0.0f;
    boss->UpdateLasers();
    l.angle = kDown;  // written after this frame's update
    // The stored rectangle still lies along x, so the old place hurts and the new one does not;
    // the update below swaps the two.
    EXPECT_EQ(boss->TestPlayerHit(150, 100), 1);
    EXPECT_EQ(boss->TestPlayerHit(100, 150), 0);
    boss->UpdateLasers();
    EXPECT_EQ(boss->TestPlayerHit(150, 100), 0);
    EXPECT_EQ(boss->TestPlayerHit(100, 150), 1);
}

TEST(Laser, DrawnRootThenBodyAfterFamiliarsAndBeforeBullets) {
    auto boss = NewBoss();
    boss->phase = BossPhase::Bodiless;
    boss->familiars[0] = Familiar{.x = 10, .y = 20, .state = 11};
    boss->SpawnBullet({.x = 50, .y = 60});
    // A hit scale of 0 stops this beam from hurting but not from being drawn, so it appears in the
    // expected calls.
    boss->PlaceLaser(
        {.imageSet = 1, .colour = 1, .halfWidth = 10, .length = 200, .hitScale = 0, .rootX = 100, .rootY = 100});
    boss->PlaceLaser(Beam(1.0f));
    boss->PlaceLaser(
        {.imageSet = 2, .colour = 0, .halfWidth = 3, .angle = kDown, .length = 50, .rootX = 7, .rootY = 8});
    boss->UpdateLasers();
    // Changed after the update, so this laser has valid corners and is left out for its state
    // alone. That leaves two pairs of root and body in the list below.
    boss->lasers[1].state = 2;  // not drawn
    rec::ClearCalls();
    boss->DrawBattle();
    const std::vector<std::string> expected = {
        "SetBilinear",       "DrawImageRotatedF", "DrawImageRotatedF", "DrawImageQuadF",
        "DrawImageRotatedF", "DrawImageQuadF",    "DrawImageRotatedF", "DrawTextFormattedDefaultFont",
        "DrawImageAt",       "SetBilinear"};
    // Asserted because the checks below pick calls by their index.
    ASSERT_EQ(Ops(), expected);
    const auto& c = rec::Calls();
    EXPECT_EQ(c[1].num[0], 10);  // the familiar
    // Image set 1 takes its root picture from kind 24 and its body from kind 21; set 2 uses 25 and
    // 22. The root is drawn at angle 0 and scale 1 whatever way the beam points.
    EXPECT_EQ(c[2].num, (std::vector<double>{100, 100, 1, 0, double(boss->kindImages[24][1]), 1, 0, 0}));
    EXPECT_EQ(c[3].num,
              (std::vector<double>{100, 110, 100, 90, 300, 90, 300, 110, double(boss->kindImages[21][1]), 1}));
    EXPECT_EQ(c[4].num, (std::vector<double>{7, 8, 1, 0, double(boss->kindImages[25][0]), 1, 0, 0}));
    const Laser& third = boss->lasers[2];
    EXPECT_EQ(c[5].num, (std::vector<double>{third.drawCorners[0].x, third.drawCorners[0].y, third.drawCorners[1].x,
                                             third.drawCorners[1].y, third.drawCorners[2].x, third.drawCorners[2].y,
                                             third.drawCorners[3].x, third.drawCorners[3].y,
                                             double(boss->kindImages[22][0]), 1}));
    // Pointing down, the body's top-left corner P1 lies towards -x and P3 is at (10, 58).
    EXPECT_NEAR(third.drawCorners[0].x, 4, 1e-5);
    // Root x 7 plus half width 3 gives 10, and root y 8 plus length 50 gives 58. A float quarter
    // turn has a cosine that is not quite zero, hence the tolerance.
    EXPECT_NEAR(third.drawCorners[2].x, 10, 1e-5);
    EXPECT_NEAR(third.drawCorners[2].y, 58, 1e-5);
    EXPECT_EQ(c[6].num[0], 50);  // the bullet
}

}  // namespace
