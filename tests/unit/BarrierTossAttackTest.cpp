#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/BarrierTossAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<BarrierTossAttack>();

struct Toss {
    int vxDraw, vyDraw, tagDraw;  // RandomUpTo(400), RandomUpTo(300), RandomUpTo(2000)
    float vx, vy;                 // as thrown, before the first frame's gravity
    int tag;
};
const Toss kTosses[3] = {
    {0, 0, 0, -2.0f, -3.0f, -1000},
    {400, 300, 2000, 2.0f, -6.0f, 1000},
    {150, 75, 1234, -0.5f, -3.75f, 234},
};

TEST(BarrierTossAttack, FirstVolleyTakesItsDrawsInOrderAndFallsInTheSameFrame) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    for (const Toss& k : kTosses)
        for (int r : {k.vxDraw, k.vyDraw, k.tagDraw}) rec::QueueRandom(r);
    Drive(*boss);
    EXPECT_EQ(RandomMaxima(), (std::vector<int>{400, 300, 2000, 400, 300, 2000, 400, 300, 2000}));
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode}),
              (std::vector<int>{30, 20000, 20000, 0, 1}));
    EXPECT_EQ(boss->phase, BossPhase::Fight);
    EXPECT_EQ(boss->FindFreeBullet(), 3);
    for (int k = 0; k < 3; ++k) {
        const Bullet& b = boss->bullets[k];
        const float vy = kTosses[k].vy + 0.04f;
        SCOPED_TRACE(k);
        EXPECT_EQ(b.state, BulletState::Active);
        EXPECT_EQ(b.vx, kTosses[k].vx);
        EXPECT_EQ(b.vy, vy);
        EXPECT_EQ(b.tag, kTosses[k].tag);
        EXPECT_EQ(b.angle, fm::Atan2(vy, kTosses[k].vx));
        EXPECT_EQ(b.speed, 0.0f);
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.grazeLeft, b.age}),
                  (std::vector<int>{1, 2, 300, 1, 1}));
        EXPECT_EQ(b.x, 336.0f + kTosses[k].vx);
        EXPECT_EQ(b.y, 150.0f + vy);
    }
}

// Three bullets every I frames: 20 on Easy, 12 on Normal, 6 on Hard (30 a second).
TEST(BarrierTossAttack, ThreeBulletsEveryIntervalByDifficulty) {
    struct Case {
        int difficulty, interval, perSecond;
    };
    for (Case c : {Case{0, 20, 9}, Case{1, 12, 15}, Case{2, 6, 30}}) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        std::vector<int> volleys;
        for (int t = 0; t < 60; ++t) {
            rec::ClearCalls();
            const int before = LiveBullets(*boss);
            Drive(*boss);
            if (Plays(boss->shotSound1) == 1) {
                volleys.push_back(t);
                EXPECT_EQ(LiveBullets(*boss), before + 3) << t;
            }
        }
        std::vector<int> expected;
        for (int t = 0; t < 60; t += c.interval) expected.push_back(t);
        EXPECT_EQ(volleys, expected) << "difficulty " << c.difficulty;
        EXPECT_EQ(LiveBullets(*boss), c.perSecond) << "difficulty " << c.difficulty;
    }
}

// The boss stands on x = 336 + 300 sin(t pi / 300) after each frame: right to 636, back
// through the centre, left to 36, with y unchanged.
TEST(BarrierTossAttack, TheBossSwaysAcrossTheFieldOnASineWave) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    boss->x = 300.0f;  // the first frame's move jumps to the wave wherever the boss stood
    const std::vector<int> checks = {0, 1, 75, 150, 300, 450, 599, 600, 900};
    size_t next = 0;
    for (int t = 0; t <= 900; ++t) {
        Drive(*boss);
        if (t != checks[next]) continue;
        ++next;
        EXPECT_NEAR(boss->x, 336.0 + 300.0 * std::sin(t * M_PI / 300.0), 1e-3) << t;
        EXPECT_EQ(boss->y, 150.0f) << t;
        EXPECT_EQ(boss->moveFrames, 0) << t;
    }
    EXPECT_EQ(next, checks.size());
}

// A volley leaves from where the boss stood before this frame's sway step.
TEST(BarrierTossAttack, AVolleyLeavesFromTheBossBeforeItsSwayStep) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    for (int t = 0; t < 20; ++t) Drive(*boss);
    const float x = boss->x;
    Drive(*boss);  // t = 20: the second volley, bullets 3..5
    for (int k = 3; k < 6; ++k) EXPECT_EQ(boss->bullets[k].x, x + boss->bullets[k].vx) << k;
    EXPECT_NE(boss->x, x);
}

// The script by the age before this frame's motion: gravity up to 240, the tag's sideways
// pull up to 359, then straight on; the sprite always points along the motion.
TEST(BarrierTossAttack, ScriptFallsThenCurvesThenFliesStraight) {
    struct Case {
        int age;
        float vx, vy;
        int tag;
        float wantVx, wantVy;
    };
    const Case cases[] = {
        {0, 1.0f, -5.0f, 600, 1.0f, -5.0f + 0.04f},   {240, -1.5f, 3.0f, 600, -1.5f, 3.0f + 0.04f},
        {241, 0.5f, 3.6f, -600, 0.5f + -0.02f, 3.6f}, {359, 0.5f, 3.6f, 900, 0.5f + 0.03f, 3.6f},
        {360, 0.5f, 3.6f, 900, 0.5f, 3.6f},           {1000, -0.25f, 2.0f, -1000, -0.25f, 2.0f},
    };
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    boss->timer = 1;  // not a volley frame on Easy
    for (const Case& c : cases) {
        int i = boss->SpawnBullet(
            {.x = 336.0f, .y = 360.0f, .vx = c.vx, .vy = c.vy, .kind = 1, .graceFrames = 300, .tag = c.tag});
        boss->bullets[i].age = c.age;
    }
    (*boss->attackTable)[kSlot].Run(*boss, 0.0f, 0.0f);
    for (int k = 0; k < 6; ++k) {
        const Case& c = cases[k];
        const Bullet& b = boss->bullets[k];
        SCOPED_TRACE(c.age);
        EXPECT_FLOAT_EQ(b.vx, c.wantVx);
        EXPECT_FLOAT_EQ(b.vy, c.wantVy);
        EXPECT_EQ(b.angle, fm::Atan2(b.vy, b.vx));
        EXPECT_EQ(b.x, 336.0f + (fm::Cos(b.angle) * 0.0f + b.vx));
        EXPECT_EQ(b.y, 360.0f + (fm::Sin(b.angle) * 0.0f + b.vy));
        EXPECT_EQ(b.age, c.age + 1);
    }
}

// Thrown straight up at 6 pixels a frame from y 150, a barrier bullet peaks at y -297.0004
// in its 149th frame and is back below y -50 in its 263rd, well inside its 300 frames of
// grace, still live.
TEST(BarrierTossAttack, AStraightUpTossPeaksNearMinus297AndComesBack) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    for (int r : {200, 300, 1000}) rec::QueueRandom(r);  // vx 0, vy -6, tag 0
    float peakY = 1e9f;
    int peakAge = 0, backAge = 0;
    float backY = 0.0f;
    for (int t = 0; t < 300 && backAge == 0; ++t) {
        Drive(*boss);
        const Bullet& b = boss->bullets[0];
        ASSERT_TRUE(b.IsLive()) << t;
        EXPECT_EQ(b.x, 336.0f);
        if (b.y < peakY) {
            peakY = b.y;
            peakAge = b.age;
        } else if (b.y > -50.0f) {
            backAge = b.age;
            backY = b.y;
        }
    }
    EXPECT_EQ(peakAge, 149);
    EXPECT_FLOAT_EQ(peakY, -297.000427f);
    EXPECT_EQ(backAge, 263);
    EXPECT_FLOAT_EQ(backY, -49.4810944f);
}

}  // namespace
