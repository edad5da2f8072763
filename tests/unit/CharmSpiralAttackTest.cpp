#include <gtest/gtest.h>

#include <vector>

#include "BossTestSupport.h"
#include "attacks/CharmSpiralAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<CharmSpiralAttack>();

struct Spiral {
    int difficulty, arms, layers;
};
const Spiral kSpirals[] = {{0, 3, 2}, {1, 4, 3}, {2, 5, 4}};

// The angle of arm i, layer j at frame t, in the game's float order; turning +1 for the first
// half of the cycle, -1 for the second.
float Angle(int i, int j, int t, int arms, float offset, int turning) {
    const float base = static_cast<float>(i) * fm::kTwoPi / static_cast<float>(arms) + offset;
    const float turn = static_cast<float>(t) / 31.0f;
    const float lag = 0.03f * static_cast<float>(j);
    return turning > 0 ? base + turn + lag : base - turn - lag;
}

// Checks the volley fired at frame t, starting at bullet `first`, after one frame of motion.
void ExpectVolley(const Boss& boss, const Spiral& s, int first, int t, float offset, int turning) {
    for (int i = 0; i < s.arms; ++i) {
        for (int j = 0; j < s.layers; ++j) {
            const Bullet& b = boss.bullets[first + i * s.layers + j];
            const float angle = Angle(i, j, t, s.arms, offset, turning);
            const float speed = 2.0f + 0.5f * static_cast<float>(j);
            SCOPED_TRACE(testing::Message()
                         << "difficulty " << s.difficulty << " t " << t << " arm " << i << " layer " << j);
            EXPECT_EQ(b.state, BulletState::Active);
            EXPECT_EQ(b.angle, angle);
            EXPECT_EQ(b.speed, speed);
            EXPECT_EQ(b.x, 336.0f + (fm::Cos(angle) * speed + 0.0f));
            EXPECT_EQ(b.y, 150.0f + (fm::Sin(angle) * speed + 0.0f));
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.grazeLeft, b.age, b.tag}),
                      (std::vector<int>{13, (turning > 0 ? 0 : 4) + i % 4, 180, 1, 1, 0}));
        }
    }
}

// The first volley is in the first frame, from the offset drawn in it; the second half of the
// cycle turns the other way, in the other colours, from an offset drawn afresh at 300.
TEST(CharmSpiralAttack, EachHalfOfTheCycleTurnsItsOwnWayFromAFreshOffset) {
    for (const Spiral& s : kSpirals) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, s.difficulty);
        rec::QueueRandom(12345);
        Drive(*boss);
        EXPECT_EQ(RandomMaxima(), std::vector<int>{62831});
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode,
                                    boss->spellTexture}),
                  (std::vector<int>{30, 25000, 25000, 0, 1, -1}));
        const int volley = s.arms * s.layers;  // 6, 12, 20
        EXPECT_EQ(boss->FindFreeBullet(), volley);
        ExpectVolley(*boss, s, 0, 0, 1.2345f, +1);

        boss->bullets.FreeAll();
        boss->x = 336.0f;
        boss->y = 150.0f;
        boss->timer = 300;
        rec::QueueRandom(50000);
        rec::ClearCalls();
        Drive(*boss);
        EXPECT_EQ(RandomMaxima(), std::vector<int>{62831});
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        ExpectVolley(*boss, s, 0, 300, 5.0f, -1);
    }
}

// Over two cycles: a volley every 6 frames in 0-239 and 300-539 of each 600, none in the rests;
// a hop every 90 frames from 90; a fresh offset every 300 frames from 0, drawn after the hop
// when both fall on one frame.
TEST(CharmSpiralAttack, VolleysRestsHopsAndOffsetsFollowTheCycle) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    std::vector<int> volleys, hops, offsets, wantVolleys, wantHops;
    for (int t = 0; t < 1200; ++t) {
        rec::ClearCalls();
        Drive(*boss);
        if (Plays(boss->shotSound1) == 1) volleys.push_back(t);
        const std::vector<int> maxima = RandomMaxima();
        if (!maxima.empty() && maxima.front() == 2000) hops.push_back(t);
        if (!maxima.empty() && maxima.back() == 62831) offsets.push_back(t);
        const int inCycle = t % 600;
        if (t % 6 == 0 && (inCycle < 240 || (inCycle >= 300 && inCycle < 540))) wantVolleys.push_back(t);
        if (t >= 90 && t % 90 == 0) wantHops.push_back(t);
    }
    EXPECT_EQ(volleys, wantVolleys);
    EXPECT_EQ(hops, wantHops);
    EXPECT_EQ(offsets, (std::vector<int>{0, 300, 600, 900}));
}

}  // namespace
