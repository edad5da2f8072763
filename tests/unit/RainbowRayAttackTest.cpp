#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/RainbowRayAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<RainbowRayAttack>();

// The sun is left in the first frame; from 180 it fires a ring every frame, with its sound,
// n rays by difficulty turned by t / 120; only the rings of every twelfth frame are tagged to
// turn into grains. The first hop is at 270.
TEST(RainbowRayAttack, FromFrame180TheSunFiresARingEveryFrame) {
    const int rays[3] = {16, 28, 40};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, difficulty);
        Drive(*boss);
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode,
                                    boss->spellTexture}),
                  (std::vector<int>{45, 50000, 50000, 1, 1, 1}));
        const Familiar& sun = boss->familiars[0];
        EXPECT_EQ((std::vector<int>{sun.state, sun.image}), (std::vector<int>{1, 0}));
        EXPECT_EQ((std::vector<float>{sun.x, sun.y}), (std::vector<float>{336.0f, 150.0f}));

        std::vector<int> rings, hops;
        for (int t = 1; t <= 181; ++t) {
            rec::ClearCalls();
            if (t == 180) boss->x = 200.0f;  // the rays leave the sun, not the boss
            Drive(*boss);
            if (Plays(boss->shotSound1) == 1) rings.push_back(t);
            if (!RandomMaxima().empty()) hops.push_back(t);
        }
        EXPECT_EQ(rings, (std::vector<int>{180, 181}));
        const int n = rays[difficulty];
        ASSERT_EQ(LiveBullets(*boss), 2 * n);
        for (int ring = 0; ring < 2; ++ring) {
            const int t = 180 + ring;
            for (int i = 0; i < n; ++i) {
                const Bullet& b = boss->bullets[ring * n + i];
                const float angle = static_cast<float>(i) * fm::kTwoPi / static_cast<float>(n) +
                                    static_cast<float>(t) / 120.0f;
                SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " t " << t << " ray " << i);
                EXPECT_EQ(b.angle, angle);
                EXPECT_EQ(b.speed, 10.0f);
                EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.grazeLeft, b.tag}),
                          (std::vector<int>{16, 2, 0, 1, t == 180 ? 1 : 0}));
                EXPECT_EQ(b.age, 2 - ring);
                float x = 336.0f, y = 150.0f;
                for (int m = 0; m < 2 - ring; ++m) {
                    x = x + (fm::Cos(angle) * 10.0f + 0.0f);
                    y = y + (fm::Sin(angle) * 10.0f + 0.0f);
                }
                EXPECT_EQ(b.x, x);
                EXPECT_EQ(b.y, y);
            }
        }
        for (int t = 182; t <= 270; ++t) {
            rec::ClearCalls();
            Drive(*boss);
            ASSERT_EQ(Plays(boss->shotSound1), 1) << t;
            // A hop draws first in its frame; grains draw only RandomUpTo(300).
            const std::vector<int> maxima = RandomMaxima();
            if (!maxima.empty() && maxima[0] == 2000) hops.push_back(t);
        }
        EXPECT_EQ(hops, std::vector<int>{270});
    }
}

// Within 100 pixels of the player (strictly, by the position before this frame's motion) a
// ray of a grain ring becomes a grain that stands still this frame, turned by the draw, and a
// ray of another ring vanishes; grains gather 0.05 a frame up to age 40 wherever they are.
TEST(RainbowRayAttack, RaysNearThePlayerVanishOrTurnIntoGrains) {
    struct Case {
        const char* what;
        int tag, age;
        float distance;  // from the player, straight above it, heading down
        float speed;
        bool live;
        int wantKind, wantTag, wantAge;
        float wantSpeed, turn;
    };
    const float px = 300.0f, py = 500.0f;
    const Case cases[] = {
        {"grain ray inside", 1, 7, 99.0f, 10.0f, true, 18, -1, 1, 0.0f, 0.1f},
        {"grain ray on the circle", 1, 7, 100.0f, 10.0f, true, 16, 1, 8, 10.0f, 0.0f},
        {"ray inside", 0, 7, 99.0f, 10.0f, false, 0, 0, 0, 0.0f, 0.0f},
        {"ray 105 away: one more frame, drawn 95 away", 0, 7, 105.0f, 10.0f, true, 16, 0, 8, 10.0f, 0.0f},
        {"grain at 40 gathers", -1, 40, 10.0f, 1.95f, true, 18, -1, 41, 2.0f, 0.0f},
        {"grain at 41 keeps its speed", -1, 41, 10.0f, 2.0f, true, 18, -1, 42, 2.0f, 0.0f},
    };
    const float heading = fm::kHalfPi;
    for (const Case& c : cases) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, 2);
        boss->timer = 1;  // no ring yet
        const int i = boss->SpawnBullet({.x = px,
                                         .y = py - c.distance,
                                         .angle = heading,
                                         .speed = c.speed,
                                         .kind = c.tag < 0 ? 18 : 16,
                                         .colour = c.tag < 0 ? 5 : 2,
                                         .tag = c.tag});
        boss->bullets[i].age = c.age;
        boss->bullets[i].grazeLeft = 0;  // grazed already
        rec::QueueRandom(300);           // a turn of +0.1
        rec::ClearCalls();
        (*boss->attackTable)[kSlot].Run(*boss, px, py);
        const Bullet& b = boss->bullets[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RandomMaxima(), c.wantKind == 18 && c.tag == 1 ? std::vector<int>{300} : std::vector<int>{});
        ASSERT_EQ(b.IsLive(), c.live);
        if (!c.live) continue;
        const float angle = c.turn != 0.0f ? heading + 300.0f / 1000.0f - 0.2f : heading;
        EXPECT_EQ(b.angle, angle);
        EXPECT_EQ(b.speed, c.wantSpeed);
        EXPECT_EQ((std::vector<int>{b.kind, b.tag, b.age}), (std::vector<int>{c.wantKind, c.wantTag, c.wantAge}));
        EXPECT_EQ(b.colour, c.wantKind == 18 ? 5 : 2);
        EXPECT_EQ(b.grazeLeft, c.wantTag == -1 && c.tag == 1 ? 1 : 0);
        EXPECT_EQ(b.y, (py - c.distance) + (fm::Sin(angle) * c.wantSpeed + 0.0f));
    }
}

// A grain stands still in the frame it is made, then gathers speed for 40 frames to 2.0 and
// keeps it; one made beyond the bottom margin (grace 0) is gone in that same frame.
TEST(RainbowRayAttack, GrainsReachTwoPixelsAFrameAndBelowTheFieldVanishAtOnce) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    boss->timer = 1;
    const float px = 300.0f, py = 700.0f;
    const int grain = boss->SpawnBullet(
        {.x = px, .y = py - 50.0f, .angle = 0.0f, .speed = 10.0f, .kind = 16, .tag = 1});
    const int below = boss->SpawnBullet({.x = px, .y = 775.0f, .angle = 0.0f, .speed = 10.0f, .kind = 16, .tag = 1});
    (*boss->attackTable)[kSlot].Run(*boss, px, py);
    EXPECT_FALSE(boss->bullets[below].IsLive());
    ASSERT_TRUE(boss->bullets[grain].IsLive());
    EXPECT_EQ(boss->bullets[grain].speed, 0.0f);
    std::vector<float> speeds;
    for (int f = 0; f < 45; ++f) {
        boss->timer = 1;
        (*boss->attackTable)[kSlot].Run(*boss, px, py);
        speeds.push_back(boss->bullets[grain].speed);
    }
    EXPECT_NEAR(speeds[0], 0.05f, 1e-7);
    EXPECT_NEAR(speeds[39], 2.0f, 1e-5);
    EXPECT_EQ(speeds[40], speeds[39]);
    EXPECT_EQ(speeds[44], speeds[39]);
}

}  // namespace
