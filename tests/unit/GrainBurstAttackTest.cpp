/*
 * Steps a boss frame by frame through the grain burst attack and checks the bullets it leaves, its
 * timing, and what happens at the screen margin and in a nearly full pool. Chance is under the
 * tests' control: values are queued before a frame, and the maxima the attack asked for are read
 * from the backend's record afterwards. Each grain uses three draws in a fixed order, speed,
 * angle, colour, which the table and both helpers share, so a change to that order must be made in
 * all of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BossTestSupport.h"
#include "attacks/GrainBurstAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<GrainBurstAttack>();

// A grain's raw draws with the values they should turn into: speed is draw / 100 + 1.5 and angle
// is draw / 10000. Draws of 150 and 31416 give 3.0 px a frame and 3.1416 radians.
struct Grain {
    int speedDraw, angleDraw, colourDraw;  // RandomUpTo(400), RandomUpTo(62831), RandomUpTo(1)
    float speed, angle;
};
// The first two rows are the ends of the ranges, 1.5 and 5.5 for the speed and 0 and 6.2831 for
// the angle.
const Grain kGrains[8] = {
    {0, 0, 0, 1.5f, 0.0f},         {400, 62831, 1, 5.5f, 6.2831f},  {150, 31416, 0, 3.0f, 3.1416f},
    {1, 15708, 1, 1.51f, 1.5708f}, {399, 47124, 0, 5.49f, 4.7124f}, {250, 10000, 1, 4.0f, 1.0f},
    {37, 5, 0, 1.87f, 0.0005f},    {200, 20000, 1, 3.5f, 2.0f},
};

// Call before the frame that bursts. `count` may be at most 8, the number of rows in the table.
void QueueGrains(int count) {
    for (int k = 0; k < count; ++k)
        for (int r : {kGrains[k].speedDraw, kGrains[k].angleDraw, kGrains[k].colourDraw}) rec::QueueRandom(r);
}

// The maxima `grains` grains ask for, in order; two grains give 400, 62831, 1, 400, 62831, 1.
std::vector<int> GrainDraws(int grains) {
    std::vector<int> maxima;
    for (int k = 0; k < grains; ++k) maxima.insert(maxima.end(), {400, 62831, 1});
    return maxima;
}

// The boss is put back home before the first burst, which leaves from there.
TEST(GrainBurstAttack, FirstFramePlacesTheBossHomeAndBurstsEightGrains) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 1);
    // Moved away after StartAt, so the position checks below pass only if the first frame itself
    // brings the boss back to (336, 150).
    boss->x = 500.0f;
    boss->y = 90.0f;
    QueueGrains(8);
    Drive(*boss);
    EXPECT_EQ(RandomMaxima(), GrainDraws(8));
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    EXPECT_EQ(
        (std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode, boss->spellTexture}),
        (std::vector<int>{30, 25000, 25000, 0, 2, -1}));
    EXPECT_EQ(boss->x, 336.0f);
    EXPECT_EQ(boss->y, 150.0f);
    // Slots 0 to 7 are taken and 8 is the first free one, so the grains sit in the pool in the
    // order of their draws.
    EXPECT_EQ(boss->FindFreeBullet(), 8);
    for (int k = 0; k < 8; ++k) {
        const Bullet& b = boss->bullets[k];
        const Grain& g = kGrains[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(b.state, BulletState::Active);
        // The exact comparison repeats the attack's arithmetic and would notice a changed order of
        // operations; the looser one below it checks the result against the number written by
        // hand.
        EXPECT_EQ(b.speed, static_cast<float>(g.speedDraw) / 100.0f + 1.5f);
        EXPECT_FLOAT_EQ(b.speed, g.speed);
        EXPECT_EQ(b.angle, static_cast<float>(g.angleDraw) / 10000.0f);
        EXPECT_FLOAT_EQ(b.angle, g.angle);
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.grazeLeft, b.age}),
                  (std::vector<int>{18, g.colourDraw, 0, 0, 1, 1}));
        // A grain already moves once on the frame it is spawned, hence age 1 and one step away
        // from home. Grain 0, at angle 0 and 1.5 px a frame, is at about (337.5, 150).
        EXPECT_EQ(b.x, 336.0f + (fm::Cos(b.angle) * b.speed + 0.0f));
        EXPECT_EQ(b.y, 150.0f + (fm::Sin(b.angle) * b.speed + 0.0f));
    }
}

// Bursts every 9 frames on Easy, 5 on Normal, every even frame on Hard, eight grains each;
// a 60-frame hop at 210 and 510 of every 300.
TEST(GrainBurstAttack, BurstFramesAndHopsByDifficulty) {
    struct Case {
        int difficulty, interval;
    };
    for (Case c : {Case{0, 9}, Case{1, 5}, Case{2, 2}}) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        std::vector<int> bursts, hops;
        for (int t = 0; t <= 520; ++t) {
            // Cleared on each turn, so the sounds and draws read below belong to this frame alone.
            rec::ClearCalls();
            const int before = LiveBullets(*boss);
            Drive(*boss);
            std::vector<int> maxima = RandomMaxima();
            // A hop is recognised by its first draw, with maximum 2000, where a grain's is 400. On
            // Normal and Hard frames 210 and 510 are burst frames too, so this relies on the hop
            // drawing before the burst.
            if (!maxima.empty() && maxima[0] == 2000) {
                hops.push_back(t);
                EXPECT_EQ(boss->moveFrames, 59) << t;  // Wander(60), one frame already applied
            }
            if (Plays(boss->shotSound1) == 0) continue;
            bursts.push_back(t);
            if (t < 60) {
                EXPECT_EQ(LiveBullets(*boss), before + 8) << t;
            }  // none has left yet
        }
        std::vector<int> expected;
        for (int t = 0; t <= 520; t += c.interval) expected.push_back(t);
        EXPECT_EQ(bursts, expected) << "difficulty " << c.difficulty;
        EXPECT_EQ(hops, (std::vector<int>{210, 510})) << "difficulty " << c.difficulty;
    }
}

// With no grace a grain is gone on the first frame it is found beyond the left margin.
TEST(GrainBurstAttack, AGrainLeavingSidewaysIsGoneOnTheFrameItPassesTheMargin) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    for (int r : {400, 31416, 0}) rec::QueueRandom(r);  // 5.5 px a frame, heading left
    Drive(*boss);
    const Bullet& b = boss->bullets[0];
    int frames = 1;
    while (b.IsLive() && frames < 100) {
        // Kept from before the step, so that the step which removes the grain can be worked out
        // again from it.
        const float before = b.x;
        Drive(*boss);
        ++frames;
        if (b.IsLive()) {
            EXPECT_GE(b.x, -50.0f) << frames;
        } else {
            EXPECT_LT(before + (fm::Cos(3.1416f) * 5.5f + 0.0f), -50.0f);
            EXPECT_GE(before, -50.0f);
        }
    }
    // After 70 steps the grain is at 336 - 385 = -49, still inside the margin; the 71st takes it
    // to -54.5.
    EXPECT_EQ(frames, 71);  // (336 + 50) / 5.5 = 70.2
}

// A full pool skips grains one by one, without their draws; the burst still sounds.
TEST(GrainBurstAttack, ANearlyFullPoolTakesWhatFitsAndStillSounds) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    // Leaves exactly three slots, the last ones in the pool. Kind 7 tells the fillers from the
    // grains, which are kind 18.
    for (int k = 0; k < BulletPool::kSize - 3; ++k) boss->SpawnBullet({.x = 100.0f, .y = 100.0f, .kind = 7});
    QueueGrains(3);
    Drive(*boss);
    // Nine draws instead of 24: the five grains without a slot use up no random numbers.
    EXPECT_EQ(RandomMaxima(), GrainDraws(3));
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    EXPECT_EQ(boss->FindFreeBullet(), -1);
    for (int k = 0; k < 3; ++k) {
        const Bullet& b = boss->bullets[BulletPool::kSize - 3 + k];
        EXPECT_EQ(b.kind, 18) << k;
        EXPECT_EQ(b.angle, static_cast<float>(kGrains[k].angleDraw) / 10000.0f) << k;
    }
}

}  // namespace
