#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/AttackHelpers.h"
#include "attacks/SunSparkAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<SunSparkAttack>();

struct Volley {
    int difficulty, every, ring, layers, first;
};
const Volley kVolleys[] = {{0, 90, 12, 1, 180}, {1, 70, 16, 2, 210}, {2, 50, 20, 3, 200}};

// The first frame leaves the sun, scenery only, where the boss stands; nothing else happens
// until the first volley, the first multiple of the interval from 180, and the next comes one
// interval later; the first hop is at 270.
TEST(SunSparkAttack, TheSunIsLeftInTheFirstFrameAndFiresFrom180) {
    for (const Volley& v : kVolleys) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, v.difficulty);
        boss->x = 300.0f;
        boss->y = 120.0f;
        Drive(*boss);
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode,
                                    boss->spellTexture}),
                  (std::vector<int>{30, 25000, 25000, 0, 2, -1}));
        const Familiar& sun = boss->familiars[0];
        EXPECT_EQ((std::vector<int>{sun.state, sun.image}), (std::vector<int>{1, 0}));
        EXPECT_EQ((std::vector<float>{sun.x, sun.y, sun.angle}), (std::vector<float>{300.0f, 120.0f, 0.0f}));
        for (int i = 1; i < Boss::kFamiliarCount; ++i) EXPECT_EQ(boss->familiars[i].state, 0) << i;

        std::vector<int> volleys, hops;
        for (int t = 1; t <= 270; ++t) {
            rec::ClearCalls();
            Drive(*boss);
            if (Plays(boss->shotSound1) == 1) volleys.push_back(t);
            const std::vector<int> maxima = RandomMaxima();
            if (!maxima.empty() && maxima[0] == 2000) hops.push_back(t);
        }
        std::vector<int> expected;
        for (int t = v.first; t <= 270; t += v.every) expected.push_back(t);
        EXPECT_EQ(volleys, expected) << "difficulty " << v.difficulty;
        EXPECT_EQ(hops, std::vector<int>{270}) << "difficulty " << v.difficulty;
    }
}

// Each ring position gets its rain layers, fastest first, then its spark; the rain ring turns
// by the first draw, the sparks by the second, and all leave the sun, wherever the boss is.
TEST(SunSparkAttack, AVolleyIsRingsOfRainAndSparksFromTheSun) {
    for (const Volley& v : kVolleys) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, v.difficulty);
        Drive(*boss);  // the sun at home, (336, 150)
        boss->x = 500.0f;
        boss->y = 200.0f;
        boss->timer = v.first;
        rec::QueueRandom(12345);
        rec::QueueRandom(50000);
        rec::ClearCalls();
        Drive(*boss);
        EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831, 62831}));
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        const int perPosition = v.layers + 1;
        EXPECT_EQ(boss->FindFreeBullet(), v.ring * perPosition);
        for (int i = 0; i < v.ring; ++i) {
            const float ringAngle = static_cast<float>(i) * fm::kTwoPi / static_cast<float>(v.ring);
            for (int j = 0; j <= v.layers; ++j) {
                const bool spark = j == v.layers;
                const Bullet& b = boss->bullets[i * perPosition + j];
                const float angle = ringAngle + (spark ? 5.0f : 1.2345f);
                const float speed = spark ? 6.0f : 4.0f - static_cast<float>(j);
                SCOPED_TRACE(testing::Message() << "difficulty " << v.difficulty << " position " << i << " "
                                                << (spark ? "spark" : "rain layer ") << (spark ? -1 : j));
                EXPECT_EQ(b.state, BulletState::Active);
                EXPECT_EQ(b.angle, angle);
                EXPECT_EQ(b.speed, speed);
                EXPECT_EQ(b.x, 336.0f + (fm::Cos(angle) * speed + 0.0f));
                EXPECT_EQ(b.y, 150.0f + (fm::Sin(angle) * speed + 0.0f));
                EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.grazeLeft, b.age}),
                          spark ? (std::vector<int>{2, 5, 300, 1, 1, 1}) : (std::vector<int>{9, 3, 0, 0, 1, 1}));
            }
        }
    }
}

// By the age before this frame's motion, sparks only: stop at 30, turn on the player's
// position of this frame at 120, gather 0.1 a frame from 120 to 160.
TEST(SunSparkAttack, SparksStopThenTurnOnThePlayerAndSpeedUp) {
    struct Case {
        int tag, age;
        float speed, angle;
        float wantSpeed;
        bool aims;
    };
    const Case cases[] = {
        {1, 29, 6.0f, 0.5f, 6.0f, false},  {1, 30, 6.0f, 0.5f, 0.0f, false},  {1, 119, 0.0f, 0.5f, 0.0f, false},
        {1, 120, 0.0f, 0.5f, 0.1f, true},  {1, 140, 2.0f, 0.5f, 2.1f, false}, {1, 160, 4.0f, 0.5f, 4.1f, false},
        {1, 161, 4.1f, 0.5f, 4.1f, false}, {0, 30, 3.0f, 0.5f, 3.0f, false},  // rain is left alone
        {0, 120, 3.0f, 0.5f, 3.0f, false},
    };
    const float px = 100.0f, py = 600.0f;
    for (const Case& c : cases) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, 1);
        boss->timer = 1;
        const int i = boss->SpawnBullet({.x = 400.0f,
                                         .y = 50.0f,
                                         .angle = c.angle,
                                         .speed = c.speed,
                                         .kind = 2,
                                         .colour = 5,
                                         .graceFrames = 300,
                                         .tag = c.tag});
        boss->bullets[i].age = c.age;
        (*boss->attackTable)[kSlot].Run(*boss, px, py);
        const Bullet& b = boss->bullets[i];
        const float angle = c.aims ? attack::Aim(400.0f, 50.0f, px, py) : c.angle;
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " age " << c.age);
        EXPECT_EQ(b.speed, c.wantSpeed);
        EXPECT_EQ(b.angle, angle);
        EXPECT_EQ(b.x, 400.0f + (fm::Cos(angle) * c.wantSpeed + 0.0f));
        EXPECT_EQ(b.y, 50.0f + (fm::Sin(angle) * c.wantSpeed + 0.0f));
    }
}

// The sparks stop on a circle of radius 180 around the sun, whose top is at y -30 with the
// sun at home, hang there while the boss hops away, then leave it towards the player, at 4.1 from age 161.
TEST(SunSparkAttack, SparksHangOnACircleOf180AroundTheSun) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    Drive(*boss);
    boss->timer = 180;
    rec::QueueRandom(0);
    rec::QueueRandom(47124);  // spark 9 of 12 points straight up
    Drive(*boss);
    std::vector<int> sparks;
    for (int i = 0; i < BulletPool::kSize; ++i)
        if (boss->bullets[i].IsLive() && boss->bullets[i].tag == 1) sparks.push_back(i);
    ASSERT_EQ(sparks.size(), 12u);
    while (boss->bullets[sparks[0]].age < 120) Drive(*boss);
    float top = 1e9f;
    for (int i : sparks) {
        const Bullet& b = boss->bullets[i];
        EXPECT_EQ(b.speed, 0.0f);
        EXPECT_NEAR(std::hypot(b.x - 336.0f, b.y - 150.0f), 180.0, 1e-3) << i;
        top = std::min(top, b.y);
    }
    EXPECT_NEAR(top, -30.0f, 1e-3);
    EXPECT_NE(boss->x, 336.0f);  // it hopped at 270, while the sparks hung
    while (boss->bullets[sparks[0]].age < 161) Drive(*boss);
    for (int i : sparks) {
        EXPECT_TRUE(boss->bullets[i].IsLive()) << i;
        EXPECT_NEAR(boss->bullets[i].speed, 4.1f, 1e-5) << i;
    }
}

}  // namespace
