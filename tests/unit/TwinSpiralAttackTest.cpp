#include <gtest/gtest.h>

#include <vector>

#include "BossTestSupport.h"
#include "attacks/TwinSpiralAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<TwinSpiralAttack>();

// Offsets g0, g1, g2 of 1, 2 and 3.1415 radians.
void QueueOffsets() {
    for (int r : {10000, 20000, 31415}) rec::QueueRandom(r);
}
constexpr float kOffsets[3] = {1.0f, 2.0f, 3.1415f};

// The spiral angles of arm i, layer j at frame t, in the game's float order.
float AngleA(int t, int i, int j, int arms) {
    return static_cast<float>(t) / (11.0f * static_cast<float>(j) + 57.7f) +
           static_cast<float>(i) * fm::kTwoPi / static_cast<float>(arms) + kOffsets[j];
}
float AngleB(int t, int i, int j, int arms) {
    return static_cast<float>(i) * fm::kTwoPi / static_cast<float>(arms) -
           static_cast<float>(t) / (11.0f * static_cast<float>(j) + 57.7f) + kOffsets[j];
}

// Bullet of arm i, layer j, spiral A (b = 0) or B (b = 1) in a volley starting at `first`.
int IndexOf(int first, int i, int j, int b, int layers) { return first + (i * layers + j) * 2 + b; }

struct Ring {
    int difficulty, arms, layers;
    std::vector<float> speeds;  // by layer
};
const Ring kRings[] = {
    {0, 6, 1, {3.0f}},
    {1, 4, 2, {3.8f, 2.8f}},
    {2, 4, 3, {4.6f, 3.6f, 2.6f}},
};

TEST(TwinSpiralAttack, FirstFrameSetsUpStandsStillAndFiresTheWholeRing) {
    for (const Ring& r : kRings) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, r.difficulty);
        boss->moveFrames = 30;  // a move still under way is cancelled
        boss->moveAngle = 0.0f;
        boss->moveSpeed = 5.0f;
        QueueOffsets();
        Drive(*boss);
        EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831, 62831, 62831}));
        EXPECT_EQ(Plays(boss->shotSound2), 1);
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode}),
                  (std::vector<int>{30, 27500, 27500, 2, 2}));
        EXPECT_EQ(boss->phase, BossPhase::Fight);
        EXPECT_EQ(boss->x, 336.0f);
        EXPECT_EQ(boss->y, 150.0f);
        EXPECT_EQ(boss->moveFrames, 0);

        const int count = 2 * r.arms * r.layers;  // 12, 16, 24
        EXPECT_EQ(boss->FindFreeBullet(), count) << "difficulty " << r.difficulty;
        for (int i = 0; i < r.arms; ++i) {
            for (int j = 0; j < r.layers; ++j) {
                for (int b = 0; b < 2; ++b) {
                    const Bullet& bullet = boss->bullets[IndexOf(0, i, j, b, r.layers)];
                    const float angle = b == 0 ? AngleA(0, i, j, r.arms) : AngleB(0, i, j, r.arms);
                    SCOPED_TRACE(testing::Message()
                                 << "difficulty " << r.difficulty << " arm " << i << " layer " << j << " spiral "
                                 << "AB"[b]);
                    EXPECT_EQ(bullet.state, BulletState::Active);
                    EXPECT_EQ(bullet.angle, angle);
                    EXPECT_FLOAT_EQ(bullet.speed, r.speeds[j]);
                    EXPECT_EQ(bullet.kind, 3);
                    EXPECT_EQ(bullet.colour, b == 0 ? 2 + i % 2 : 5 + 2 * (i % 2));
                    EXPECT_EQ(bullet.graceFrames, 300);
                    EXPECT_EQ(bullet.grazeLeft, 1);
                    EXPECT_EQ(bullet.age, 1);  // spawned at the boss and moved once
                    EXPECT_EQ(bullet.x, 336.0f + (fm::Cos(angle) * bullet.speed + 0.0f));
                    EXPECT_EQ(bullet.y, 150.0f + (fm::Sin(angle) * bullet.speed + 0.0f));
                }
            }
        }
    }
}

// Ten frames on, spiral A has turned forward and B back by 10 / (57.7 + 11 j) radians.
TEST(TwinSpiralAttack, TheTwoSpiralsTurnOppositeWays) {
    const Ring& r = kRings[1];
    auto boss = NewBoss();
    StartAt(*boss, kSlot, r.difficulty);
    QueueOffsets();
    for (int t = 0; t <= 10; ++t) Drive(*boss);
    const int first = 2 * r.arms * r.layers;  // after the t = 0 volley, still in flight
    EXPECT_EQ(boss->FindFreeBullet(), 2 * first);
    for (int i = 0; i < r.arms; ++i) {
        for (int j = 0; j < r.layers; ++j) {
            const float a = boss->bullets[IndexOf(first, i, j, 0, r.layers)].angle;
            const float b = boss->bullets[IndexOf(first, i, j, 1, r.layers)].angle;
            EXPECT_EQ(a, AngleA(10, i, j, r.arms)) << i << "," << j;
            EXPECT_EQ(b, AngleB(10, i, j, r.arms)) << i << "," << j;
            const double turn = 10.0 / (57.7 + 11.0 * j);
            EXPECT_NEAR(a - boss->bullets[IndexOf(0, i, j, 0, r.layers)].angle, turn, 1e-5);
            EXPECT_NEAR(b - boss->bullets[IndexOf(0, i, j, 1, r.layers)].angle, -turn, 1e-5);
        }
    }
}

// Volleys every 10 frames from t = 0; the first hop at t = 120, then every 120 frames.
TEST(TwinSpiralAttack, FiresEveryTenFramesFromTheFirstAndHopsFrom120) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    std::vector<int> volleys, hops;
    for (int t = 0; t <= 240; ++t) {
        rec::ClearCalls();
        Drive(*boss);
        if (Plays(boss->shotSound2) == 1) volleys.push_back(t);
        const std::vector<int> maxima = RandomMaxima();
        if (t == 0 || maxima.empty()) continue;
        hops.push_back(t);
        EXPECT_EQ(maxima[0], 2000) << t;
        EXPECT_EQ(boss->moveFrames, 114) << t;  // Wander(115), one frame already applied
    }
    std::vector<int> every10;
    for (int t = 0; t <= 240; t += 10) every10.push_back(t);
    EXPECT_EQ(volleys, every10);
    EXPECT_EQ(hops, (std::vector<int>{120, 240}));
}

// The offsets are drawn once per run: a second battle turns its spirals from the same start.
TEST(TwinSpiralAttack, ASecondBattleKeepsTheFirstBattlesOffsets) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    QueueOffsets();
    Drive(*boss);
    StartAt(*boss, kSlot, 0);
    for (int r : {0, 0, 0}) rec::QueueRandom(r);
    rec::ClearCalls();
    Drive(*boss);
    EXPECT_TRUE(RandomMaxima().empty());
    EXPECT_EQ(rec::QueuedRandomLeft(), 3u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(boss->bullets[2 * i].angle, AngleA(0, i, 0, 6)) << i;
        EXPECT_EQ(boss->bullets[2 * i + 1].angle, AngleB(0, i, 0, 6)) << i;
    }
}

TEST(TwinSpiralAttack, AFullPoolSpawnsNothingButTheVolleyStillSounds) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    for (int k = 0; k < BulletPool::kSize; ++k) boss->SpawnBullet({.x = 100.0f, .y = 100.0f, .kind = 7});
    QueueOffsets();
    rec::ClearCalls();
    Drive(*boss);
    EXPECT_EQ(Plays(boss->shotSound2), 1);
    EXPECT_EQ(boss->FindFreeBullet(), -1);
    int untouched = 0;
    for (const Bullet& b : boss->bullets) untouched += b.kind == 7 && b.x == 100.0f && b.y == 100.0f;
    EXPECT_EQ(untouched, BulletPool::kSize);
}

}  // namespace
