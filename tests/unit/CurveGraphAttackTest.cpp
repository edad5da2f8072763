#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/CurveGraphAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<CurveGraphAttack>();

// A graph card of `difficulty` past its first frame, its pool emptied, about to run frame t.
std::unique_ptr<Boss> GraphAt(int difficulty, int t) { return PastFirstFrame(kSlot, difficulty, t); }

int LiveLasers(const Boss& boss) {
    int n = 0;
    for (int i = 0; i < Boss::kLaserCount; ++i) n += boss.lasers[i].state != 0;
    return n;
}

int CountKind(const Boss& boss, int kind) {
    int n = 0;
    for (const Bullet& b : boss.bullets) n += b.IsLive() && b.kind == kind;
    return n;
}

float RingAt(int k, int n) { return static_cast<float>(k) * 6.2831855f / static_cast<float>(n); }

TEST(CurveGraphAttack, FirstFrameSetsUpTheHiddenBossPlotsTheLinesFirstPointAndDrawsTheAxes) {
    const int seconds[3] = {40, 50, 60};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, difficulty);
        Drive(*boss);
        SCOPED_TRACE(difficulty);
        EXPECT_EQ(
            (std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode, boss->timer}),
            (std::vector<int>{seconds[difficulty], 100000, 100000, 1, 1, 1}));
        EXPECT_EQ(boss->phase, BossPhase::Bodiless);
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        EXPECT_EQ(LiveBullets(*boss), 1);
        const Bullet& b = boss->bullets[0];
        EXPECT_EQ(b.state, BulletState::Sturdy);
        EXPECT_EQ(b.x, 0.0f);
        EXPECT_EQ(b.y, 720.0f);
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.tag, b.graceFrames, b.grazeLeft, b.age}),
                  (std::vector<int>{0, 1, 1, 0, 1, 1}));

        // Cyan axes, three pixels thick, drawn by the attack before the boss draws anything.
        const Colour cyan = MakeColor(0, 255, 255);
        const std::vector<rec::Call> lines = rec::CallsNamed("DrawLineSegment");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].num, (std::vector<double>{0, 359, 672, 359, static_cast<double>(cyan), 3}));
        EXPECT_EQ(lines[1].num, (std::vector<double>{335, 0, 335, 720, static_cast<double>(cyan), 3}));
        const std::vector<std::string> ops = boss_test::Ops();
        const auto firstLine = std::find(ops.begin(), ops.end(), "DrawLineSegment");
        const auto battleDrawing = std::find(ops.begin(), ops.end(), "SetBilinear");
        EXPECT_LT(firstLine, battleDrawing);
    }
}

// Points of each curve at chosen frames (Hard shows all six), from the curves' formulas in
// single precision: the line, the parabola by pow(x - 336, 2), the sine wave's two copies
// (B one field to the left with 300 frames of grace), the Lissajous figure, the two bells by
// exp and the spiral. A spiral point beyond the right limit vanishes in the frame it is plotted.
TEST(CurveGraphAttack, PlotsEachCurvesPointsAtTheirFrames) {
    struct Point {
        float x, y;
        int grace;
    };
    struct Case {
        int t;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {0, {{0.0f, 720.0f, 0}}},
        {30, {{168.0f, 540.0f, 0}}},
        {120, {{672.0f, 0.0f, 0}}},
        {630, {{168.0f, 540.656006f, 0}}},
        {660, {{336.0f, 710.0f, 0}}},
        {720, {{672.0f, 32.6240234f, 0}}},
        {1215, {{84.0f, 30.0f, 0}, {-588.0f, 30.0f, 300}}},
        {1245, {{252.0f, 690.0f, 0}, {-420.0f, 690.0f, 300}}},
        {1820, {{0.0f, 650.984497f, 0}}},
        {1830, {{336.0f, 359.999969f, 0}}},
        {2430, {{168.0f, 447.786163f, 0}, {168.0f, 272.213837f, 0}}},
        {2460, {{336.0f, 720.0f, 0}, {336.0f, 0.0f, 0}}},
        {3010, {{286.0f, 360.0f, 0}}},
        {3115, {{336.001892f, -215.0f, 0}}},
        {3120, {}},
    };
    for (const Case& c : cases) {
        auto boss = GraphAt(2, c.t);
        Drive(*boss);
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        ASSERT_EQ(LiveBullets(*boss), static_cast<int>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            const Bullet& b = boss->bullets[i];
            EXPECT_EQ(b.state, BulletState::Sturdy);
            EXPECT_FLOAT_EQ(b.x, c.points[i].x);
            EXPECT_FLOAT_EQ(b.y, c.points[i].y);
            EXPECT_EQ((std::vector<float>{b.vx, b.vy, b.speed, b.angle}), (std::vector<float>{0, 0, 0, 0}));
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.tag, b.graceFrames}),
                      (std::vector<int>{0, 1, c.t / 600 + 1, c.points[i].grace}));
        }
    }
}

// Plotting runs for p = 0..120 only: every second frame, every third frame with two points,
// or on two frames of three for the spiral; on Hard 54 of the spiral's 81 points fall
// beyond the left, right or bottom limits at once.
TEST(CurveGraphAttack, PlotsOnItsFramesUntil120) {
    struct Case {
        int cycle, frames, live;
    };
    for (Case c :
         {Case{0, 61, 61}, Case{1, 61, 61}, Case{2, 41, 82}, Case{3, 61, 61}, Case{4, 41, 82}, Case{5, 81, 66}}) {
        auto boss = GraphAt(2, 600 * c.cycle);
        int frames = 0;
        for (int p = 0; p <= 170; ++p) {
            rec::ClearCalls();
            Drive(*boss);
            const int plays = Plays(boss->shotSound1);
            frames += plays;
            EXPECT_TRUE(p <= 120 || plays == 0) << p;
        }
        EXPECT_EQ(frames, c.frames) << "cycle " << c.cycle;
        EXPECT_EQ(LiveBullets(*boss), c.live) << "cycle " << c.cycle;
    }
}

// At p = 180 each curve's points get the velocity that carries them, in 60 moves, twice
// their distance to the mirror line; at p = 240 they stop, and a sine point beyond x = 673
// is removed.
TEST(CurveGraphAttack, TransformationVelocitiesAndWhereThePointsStop) {
    struct Case {
        int tag;
        float x, y;
        float vx, vy;        // from p = 180
        float stopX, stopY;  // at p = 240; stopX < 0: removed
    };
    const Case cases[] = {
        {1, 168.0f, 540.0f, 0.0f, -6.0f, 168.0f, 180.0f},
        {2, 168.0f, 540.656006f, 5.6f, 0.0f, 504.0f, 540.656006f},
        {3, 0.0f, 360.0f, 11.2f, 0.0f, 672.0f, 360.0f},
        {3, 16.8f, 30.0f, 11.2f, 0.0f, -1.0f, 0.0f},
        {4, 0.0f, 650.984497f, 11.2f, -9.69948324f, 672.0f, 69.015503f},
        {5, 168.0f, 447.786163f, 0.0f, 3.07379457f, 168.0f, 632.213837f},
        {5, 168.0f, 272.213837f, 0.0f, -3.07379457f, 168.0f, 87.786163f},
        {6, 286.0f, 360.0f, 0.0f, 0.0f, 286.0f, 360.0f},
    };
    auto boss = GraphAt(1, 180);
    for (const Case& c : cases) boss->SpawnBullet({.state = BulletState::Sturdy, .x = c.x, .y = c.y, .tag = c.tag});
    Drive(*boss);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(boss->bullets[i].vx, cases[i].vx);
        EXPECT_FLOAT_EQ(boss->bullets[i].vy, cases[i].vy);
    }
    for (int p = 181; p <= 240; ++p) Drive(*boss);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Bullet& b = boss->bullets[i];
        SCOPED_TRACE(i);
        if (c.stopX < 0.0f) {
            EXPECT_FALSE(b.IsLive());
            continue;
        }
        ASSERT_TRUE(b.IsLive());
        EXPECT_EQ(b.vx, 0.0f);
        EXPECT_EQ(b.vy, 0.0f);
        EXPECT_NEAR(b.x, c.stopX, 2e-3);
        EXPECT_NEAR(b.y, c.stopY, 2e-3);
    }
}

// The sine wave on Normal: copy B waits beyond the left edge for up to 180 frames and
// survives by its grace; at p = 240 it stands where copy A was, A's first point stands at
// x 672 and the rest of A has gone. The 42 points burst at p = 300 by quadrant (positions
// after sixty moves of 11.2 in floats): 11 upper right, 9 upper left, 11 lower left and 11
// lower right, A's first point among them.
TEST(CurveGraphAttack, SineCopyBScrollsInByItsGraceAndBurstsWithAsFirstPoint) {
    auto boss = GraphAt(1, 1200);
    for (int p = 0; p <= 179; ++p) Drive(*boss);
    EXPECT_EQ(LiveBullets(*boss), 82);
    for (int p = 180; p <= 240; ++p) Drive(*boss);
    ASSERT_EQ(LiveBullets(*boss), 42);
    int copyB = 0;
    for (const Bullet& b : boss->bullets) {
        if (!b.IsLive()) continue;
        if (b.graceFrames == 300) {
            ++copyB;
            const int p = static_cast<int>(std::lround(b.x / 5.6f));
            EXPECT_NEAR(b.x, static_cast<float>(p * 672) / 120.0f, 1e-3);
            EXPECT_EQ(p % 3, 0);
        } else {
            EXPECT_NEAR(b.x, 672.0f, 1e-3);
            EXPECT_EQ(b.y, 360.0f);
        }
    }
    EXPECT_EQ(copyB, 41);
    for (int p = 241; p <= 300; ++p) Drive(*boss);
    EXPECT_EQ(CountKind(*boss, 1), 11 * 4);
    EXPECT_EQ(CountKind(*boss, 9), 9 * 5);
    EXPECT_EQ(CountKind(*boss, 15), 11 * 4);
    EXPECT_EQ(LiveLasers(*boss), 11 * 1);
    EXPECT_EQ(CountKind(*boss, 0), 0);
}

// One point bursting at p = 300 on Normal, by where it stands: x = 336 is left above the
// axis and right below it, y = 360 is below. Upper rings turn by one random base; the rain
// turns by t / 100 plus its own 0..0.2 per drop; each beam draws its own angle. The ring's
// bullets take slots after the point and are stepped in the same pass: the rain speeds up
// at once.
TEST(CurveGraphAttack, APointBurstsByItsQuadrant) {
    enum Burst { kBarrier, kDrops, kRain, kBeams };
    struct Case {
        float x, y;
        Burst burst;
    };
    const Case cases[] = {
        {337.0f, 359.0f, kBarrier},    {600.0f, 100.0f, kBarrier}, {336.0f, 359.0f, kDrops},
        {336.0f, 359.999969f, kDrops}, {100.0f, 100.0f, kDrops},   {335.0f, 360.0f, kRain},
        {100.0f, 600.0f, kRain},       {336.0f, 360.0f, kBeams},   {400.0f, 500.0f, kBeams},
    };
    struct Look {
        int n, kind, colour, tag;
        float speed;
    };
    const Look looks[3] = {{4, 1, 2, 11, 1.0f}, {5, 9, 5, 12, 1.0f}, {4, 15, 3, 13, 1.0333334f}};
    const int rain[4] = {0, 20, 7, 13};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto boss = GraphAt(1, 300);
        boss->SpawnBullet({.state = BulletState::Sturdy, .x = c.x, .y = c.y, .tag = 2});
        if (c.burst == kRain)
            for (int r : rain) rec::QueueRandom(r);
        else
            rec::QueueRandom(10000);  // base or beam angle 1.0
        Drive(*boss);
        EXPECT_FALSE(boss->bullets[0].IsLive());
        if (c.burst == kBeams) {
            EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831}));
            EXPECT_EQ(LiveBullets(*boss), 0);
            ASSERT_EQ(LiveLasers(*boss), 1);
            const Laser& l = boss->lasers[0];
            EXPECT_EQ((std::vector<int>{l.state, l.age, l.imageSet, l.colour}), (std::vector<int>{1, 1, 1, 0}));
            EXPECT_EQ((std::vector<float>{l.rootX, l.rootY, l.angle, l.halfWidth, l.length, l.hitScale}),
                      (std::vector<float>{c.x, c.y, 1.0f, 1.0f, 1200.0f, 0.0f}));
            continue;
        }
        const Look& look = looks[c.burst];
        EXPECT_EQ(RandomMaxima(), c.burst == kRain ? std::vector<int>(4, 20) : std::vector<int>{62831});
        ASSERT_EQ(LiveBullets(*boss), look.n);
        EXPECT_EQ(LiveLasers(*boss), 0);
        for (int k = 0; k < look.n; ++k) {
            const Bullet& b = boss->bullets[1 + k];
            const float angle = c.burst == kRain ? static_cast<float>(rain[k] + 300) / 100.0f + RingAt(k, look.n)
                                                 : RingAt(k, look.n) + 1.0f;
            SCOPED_TRACE(k);
            EXPECT_EQ(b.state, BulletState::Sturdy);
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.tag, b.graceFrames, b.age}),
                      (std::vector<int>{look.kind, look.colour, look.tag, 0, 1}));
            EXPECT_EQ(b.angle, angle);
            EXPECT_FLOAT_EQ(b.speed, look.speed);
            EXPECT_NEAR(b.x, c.x + std::cos(angle) * look.speed, 1e-4);
            EXPECT_NEAR(b.y, c.y + std::sin(angle) * look.speed, 1e-4);
        }
    }
}

// A burst's first drop lands in a slot freed before the point's own and is stepped one frame
// later than the drops after it.
TEST(CurveGraphAttack, RainInASlotBeforeTheBurstingPointStartsSlower) {
    auto boss = GraphAt(1, 300);
    boss->SpawnBullet({.x = 10.0f, .y = 10.0f, .tag = 99});
    boss->SpawnBullet({.state = BulletState::Sturdy, .x = 100.0f, .y = 600.0f, .tag = 1});
    boss->FreeBullet(0);
    Drive(*boss);
    EXPECT_FALSE(boss->bullets[1].IsLive());
    const int slots[4] = {0, 2, 3, 4};
    for (int k = 0; k < 4; ++k) {
        const Bullet& b = boss->bullets[slots[k]];
        EXPECT_EQ(b.tag, 13) << k;
        EXPECT_FLOAT_EQ(b.speed, k == 0 ? 1.0f : 1.0333334f) << k;
    }
}

// Hard's spiral reaches radius 600: of its 81 points the 66 inside the left, right and bottom
// limits are still there at p = 299, nine of them above the top edge; those burst where they
// stand, six into barrier rings of 6 and three into drop rings of 8, all above the field.
TEST(CurveGraphAttack, SpiralPointsAboveTheTopEdgeBurstThereOnHard) {
    auto boss = GraphAt(2, 3000);
    for (int p = 0; p <= 299; ++p) Drive(*boss);
    ASSERT_EQ(LiveBullets(*boss), 66);
    int above = 0;
    for (const Bullet& b : boss->bullets) above += b.IsLive() && b.y < 0.0f;
    EXPECT_EQ(above, 9);
    Drive(*boss);
    int barrierAbove = 0, dropsAbove = 0;
    for (const Bullet& b : boss->bullets) {
        if (!b.IsLive() || b.y >= 0.0f) continue;
        barrierAbove += b.kind == 1;
        dropsAbove += b.kind == 9;
    }
    EXPECT_EQ(barrierAbove, 6 * 6);
    EXPECT_EQ(dropsAbove, 3 * 8);
    EXPECT_EQ(CountKind(*boss, 0), 0);
}

// The thin beams become 10 wide and hurt (hit scale 0.5) at age 60 and vanish at age 240;
// they stay where they were born.
TEST(CurveGraphAttack, BeamsHurtFromAge60AndVanishAt240) {
    struct Case {
        int age;
        int state;
        float halfWidth, hitScale;
        int hit;  // the ship at (336, 540), on the beam's line
    };
    for (Case c : {Case{59, 1, 1.0f, 0.0f, 0}, Case{60, 1, 10.0f, 0.5f, 1}, Case{239, 1, 1.0f, 0.0f, 0},
                   Case{240, 0, 1.0f, 0.0f, 0}}) {
        auto boss = GraphAt(1, 150);
        boss->PlaceLaser({.imageSet = 1,
                          .halfWidth = 1.0f,
                          .angle = fm::kHalfPi,
                          .length = 1200.0f,
                          .rootX = 336.0f,
                          .rootY = 400.0f});
        boss->lasers[0].age = c.age;
        const int result = Drive(*boss);
        const Laser& l = boss->lasers[0];
        SCOPED_TRACE(c.age);
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.halfWidth, c.halfWidth);
        EXPECT_EQ(l.hitScale, c.hitScale);
        EXPECT_EQ((std::vector<float>{l.rootX, l.rootY, l.angle}), (std::vector<float>{336.0f, 400.0f, fm::kHalfPi}));
        EXPECT_EQ(result, c.hit);
    }
}

// Ring scripts by the age before this frame's motion, the ship at (336, 540).
TEST(CurveGraphAttack, RingScriptsByTagAndAge) {
    struct Case {
        int tag, age;
        float speed, angle;
        float wantSpeed, wantAngle;
    };
    const float aimed = fm::Atan2(540.0f - 100.0f, 336.0f - 100.0f);
    const Case cases[] = {
        {11, 59, 1.0f, 0.5f, 1.0f, 0.5f},
        {11, 60, 1.0f, 0.5f, 0.0f, 0.5f},
        {11, 89, 0.0f, 0.5f, 0.0f, 0.5f},
        {11, 90, 0.0f, 0.5f, 0.1f, 0.5f - 0.06981317f},
        {11, 119, 2.9f, 0.5f, 3.0f, 0.5f - 0.06981317f},
        {11, 120, 3.0f, 0.5f, 3.0f, 0.5f},
        {12, 60, 1.0f, 0.5f, 0.0f, 0.5f},
        {12, 119, 0.0f, 0.5f, 0.0f, 0.5f},
        {12, 120, 0.0f, 0.5f, 2.5f, aimed},
        {12, 121, 2.5f, 0.5f, 2.5f, 0.5f},
        {13, 0, 1.0f, 0.5f, 1.0333334f, 0.5f},
        {13, 59, 2.9f, 0.5f, 2.9f + 0.033333335f, 0.5f},
        {13, 60, 3.0f, 0.5f, 3.0f, 0.5f},
    };
    auto boss = GraphAt(1, 150);
    for (const Case& c : cases) {
        const int i = boss->SpawnBullet({.state = BulletState::Sturdy,
                                         .x = 100.0f,
                                         .y = 100.0f,
                                         .angle = c.angle,
                                         .speed = c.speed,
                                         .kind = 1,
                                         .tag = c.tag});
        boss->bullets[i].age = c.age;
    }
    Drive(*boss);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "tag " << cases[i].tag << " age " << cases[i].age);
        EXPECT_FLOAT_EQ(boss->bullets[i].speed, cases[i].wantSpeed);
        EXPECT_FLOAT_EQ(boss->bullets[i].angle, cases[i].wantAngle);
    }
}

// A barrier bullet's whole script: out at 1, stopped at 60, then a 120 degree turn over
// ages 90 to 119 that leaves it at speed 3.
TEST(CurveGraphAttack, BarrierBulletsTurnBack120DegreesToSpeed3) {
    auto boss = GraphAt(1, 1330);
    boss->SpawnBullet(
        {.state = BulletState::Sturdy, .x = 336.0f, .y = 200.0f, .angle = 1.0f, .speed = 1.0f, .kind = 1, .tag = 11});
    for (int age = 0; age <= 130; ++age) Drive(*boss);
    EXPECT_NEAR(boss->bullets[0].speed, 3.0f, 1e-5);
    EXPECT_NEAR(boss->bullets[0].angle, 1.0 - 2.0 * M_PI / 3.0, 1e-5);
}

TEST(CurveGraphAttack, AFullPoolPlotsNothingButStillSounds) {
    auto boss = GraphAt(1, 1200);
    for (int k = 0; k < BulletPool::kSize; ++k) boss->SpawnBullet({.x = 100.0f, .y = 100.0f, .kind = 7});
    Drive(*boss);
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    int untouched = 0;
    for (const Bullet& b : boss->bullets) untouched += b.kind == 7 && b.x == 100.0f && b.y == 100.0f;
    EXPECT_EQ(untouched, BulletPool::kSize);
}

}  // namespace
