#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/RainFlowerAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<RainFlowerAttack>();

// A hop of Wander that lands where the boss stands: x + 100 - 100, y + 60 - 60.
void QueueStandStill() {
    rec::QueueRandom(1000);
    rec::QueueRandom(600);
}

// One flower's draws and the values they give, in the game's float order.
struct Flower {
    int cxDraw, sinkDraw, phaseDraw;  // RandomUpTo(72200), RandomUpTo(1000), RandomUpTo(62832)

    void Queue() const {
        for (int r : {cxDraw, sinkDraw, phaseDraw}) rec::QueueRandom(r);
    }
    float Cx() const { return static_cast<float>(cxDraw) / 100.0f - 25.0f; }
    float Sink() const { return static_cast<float>(sinkDraw) / 1000.0f + fm::kHalfPi - 0.5f; }
    float Angle(int k) const {
        return static_cast<float>(k) * fm::kTwoPi / 5.0f + static_cast<float>(phaseDraw) / 10000.0f;
    }
};

TEST(RainFlowerAttack, FirstFrameHopsThenSpawnsAFlowerBesideTheSlotItHeld) {
    // cx 75, sinking 0.25 radian left of straight down, phase 3.1416: drawn in that order.
    const Flower flower{10000, 250, 31416};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, difficulty);
        QueueStandStill();
        flower.Queue();
        Drive(*boss);
        EXPECT_EQ(RandomMaxima(), (std::vector<int>{2000, 1000, 72200, 1000, 62832}));
        EXPECT_TRUE(rec::CallsNamed("PlaySoundHandle").empty());
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode,
                                    boss->spellTexture, boss->moveFrames}),
                  (std::vector<int>{45, 50000, 50000, 1, 1, 0, 89}));
        EXPECT_EQ(boss->phase, BossPhase::Fight);

        // The flower held slot 0 while its drops took 1..5, and let it go.
        EXPECT_EQ(boss->FindFreeBullet(), 0);
        const float vx = 2.0f * fm::Cos(flower.Sink());
        const float vy = 2.0f * fm::Sin(flower.Sink());
        for (int k = 0; k < 5; ++k) {
            const Bullet& b = boss->bullets[1 + k];
            const float angle = flower.Angle(k);
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " drop " << k);
            EXPECT_EQ(b.state, BulletState::Active);
            EXPECT_EQ(b.angle, angle);
            EXPECT_EQ(b.x, (flower.Cx() + 15.0f * fm::Cos(angle)) + (fm::Cos(angle) * 0.0f + vx));
            EXPECT_EQ(b.y, (-50.0f + 15.0f * fm::Sin(angle)) + (fm::Sin(angle) * 0.0f + vy));
            EXPECT_EQ(b.vx, vx);
            EXPECT_EQ(b.vy, vy);
            EXPECT_EQ(b.speed, 0.0f);
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.grazeLeft, b.age, b.tag}),
                      (std::vector<int>{15, 2, 100, 1, 1, 0}));
        }
    }
}

// A flower every 20, 12 or 8 frames from the first; a hop every 120 frames from the first.
TEST(RainFlowerAttack, FlowersAndHopsComeOnTheirFramesByDifficulty) {
    struct Case {
        int difficulty, every;
    };
    for (Case c : {Case{0, 20}, Case{1, 12}, Case{2, 8}}) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        std::vector<int> flowers, hops;
        for (int t = 0; t <= 240; ++t) {
            rec::ClearCalls();
            Drive(*boss);
            const std::vector<int> maxima = RandomMaxima();
            if (!maxima.empty() && maxima[0] == 2000) hops.push_back(t);
            for (int m : maxima) {
                if (m == 72200) flowers.push_back(t);
            }
        }
        std::vector<int> expected;
        for (int t = 0; t <= 240; t += c.every) expected.push_back(t);
        EXPECT_EQ(flowers, expected) << "difficulty " << c.difficulty;
        EXPECT_EQ(hops, (std::vector<int>{0, 120, 240})) << "difficulty " << c.difficulty;
    }
}

// By the age before this frame's motion: 150 to 209 gather speed along the petal while the
// sinking is divided by 1.1; at 210 the sinking stops and the speed stays.
TEST(RainFlowerAttack, DropsBurstFromAge150AndStopSinkingAt210) {
    struct Case {
        int difficulty, age;
        float speed;
        float wantSpeed, wantVx, wantVy;
    };
    const float vx = 0.5f, vy = 1.5f;
    const Case cases[] = {
        {1, 149, 0.0f, 0.0f, vx, vy},
        {1, 150, 0.0f, 0.075f, vx / 1.1f, vy / 1.1f},
        {0, 180, 1.8f, 1.8f + 0.06f, vx / 1.1f, vy / 1.1f},
        {2, 209, 5.31f, 5.31f + 0.09f, vx / 1.1f, vy / 1.1f},
        {1, 210, 4.5f, 4.5f, 0.0f, 0.0f},
        {1, 211, 4.5f, 4.5f, vx, vy},
    };
    for (const Case& c : cases) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        boss->timer = 1;  // neither a flower nor a hop
        int i = boss->SpawnBullet({.x = 300.0f,
                                   .y = 300.0f,
                                   .vx = vx,
                                   .vy = vy,
                                   .angle = 1.0f,
                                   .speed = c.speed,
                                   .kind = 15,
                                   .colour = 2,
                                   .graceFrames = 100});
        boss->bullets[i].age = c.age;
        (*boss->attackTable)[kSlot].Run(*boss, 336.0f, 540.0f);
        const Bullet& b = boss->bullets[i];
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " age " << c.age);
        EXPECT_EQ(b.speed, c.wantSpeed);
        EXPECT_EQ(b.vx, c.wantVx);
        EXPECT_EQ(b.vy, c.wantVy);
        EXPECT_EQ(b.x, 300.0f + (fm::Cos(1.0f) * c.wantSpeed + c.wantVx));
        EXPECT_EQ(b.age, c.age + 1);
    }
}

// A flower sinks straight down 300 pixels in 150 frames as a ring of radius 15 (its upper
// drops start above y -50 and are kept), then bursts: from age 210 its drops fly outward only,
// at 60 times the difficulty's acceleration.
TEST(RainFlowerAttack, AFlowerSinksAsARingThenBurstsOutward) {
    const Flower flower{36100, 500, 47124};  // cx 336, straight down, drop 0 pointing up
    const float burst[3] = {3.6f, 4.5f, 5.4f};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, difficulty);
        QueueStandStill();
        flower.Queue();
        Drive(*boss);
        EXPECT_LT(boss->bullets[1].y, -60.0f);
        auto runTo = [&](int age) {
            while (boss->bullets[1].age < age) Drive(*boss);
        };
        runTo(150);
        for (int k = 0; k < 5; ++k) {
            const Bullet& b = boss->bullets[1 + k];
            ASSERT_TRUE(b.IsLive()) << k;
            EXPECT_NEAR(std::hypot(b.x - 336.0f, b.y - 250.0f), 15.0, 1e-3) << k;
        }
        runTo(211);
        for (int k = 0; k < 5; ++k) {
            const Bullet& b = boss->bullets[1 + k];
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " drop " << k);
            EXPECT_NEAR(b.speed, burst[difficulty], 1e-4);
            EXPECT_EQ(b.vx, 0.0f);
            EXPECT_EQ(b.vy, 0.0f);
            EXPECT_EQ(b.angle, flower.Angle(k));
        }
    }
}

// The flower holds the lowest free slot, so its drops take the slots after it: with two free
// slots one drop is spawned, with one none (its draws are still made), with none the flower
// draws nothing.
TEST(RainFlowerAttack, AFlowerNeedsASlotForItselfBeforeItsDrops) {
    struct Case {
        std::vector<int> freeSlots;
        std::vector<int> maxima;
        int dropAt;  // -1: no drop
    };
    const Case cases[] = {
        {{10, 20}, {72200, 1000, 62832}, 20},
        {{10}, {72200, 1000, 62832}, -1},
        {{}, {}, -1},
    };
    const Flower flower{20000, 700, 12345};
    for (const Case& c : cases) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, 0);
        boss->timer = 20;  // a flower and no hop
        for (int k = 0; k < BulletPool::kSize; ++k) boss->SpawnBullet({.x = 100.0f, .y = 100.0f, .kind = 7});
        for (int i : c.freeSlots) boss->FreeBullet(i);
        flower.Queue();
        rec::ClearCalls();
        (*boss->attackTable)[kSlot].Run(*boss, 336.0f, 540.0f);
        SCOPED_TRACE(c.freeSlots.size());
        EXPECT_EQ(RandomMaxima(), c.maxima);
        int drops = 0;
        for (const Bullet& b : boss->bullets) drops += b.IsLive() && b.kind == 15;
        EXPECT_EQ(drops, c.dropAt < 0 ? 0 : 1);
        if (c.dropAt >= 0) {
            EXPECT_EQ(boss->bullets[c.dropAt].angle, flower.Angle(0));
        }
        EXPECT_EQ(boss->FindFreeBullet(), c.freeSlots.empty() ? -1 : 10);
    }
}

}  // namespace
