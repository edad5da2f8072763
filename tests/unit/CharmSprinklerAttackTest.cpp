#include <gtest/gtest.h>

#include <vector>

#include "BossTestSupport.h"
#include "attacks/CharmSprinklerAttack.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<CharmSprinklerAttack>();

CharmSprinklerAttack& Attack(Boss& boss) { return static_cast<CharmSprinklerAttack&>((*boss.attackTable)[kSlot]); }

std::vector<int> Carriers(Boss& boss) {
    std::vector<int> entries;
    for (int e = 0; e < CharmSprinklerAttack::kCarriers; ++e) entries.push_back(Attack(boss).Carrier(e));
    return entries;
}

// The attack's own frame at timer t, without the driver around it.
void RunAt(Boss& boss, int t, float playerX = 336.0f, float playerY = 540.0f) {
    boss.timer = t;
    Attack(boss).Run(boss, playerX, playerY);
}

int Count(const std::vector<int>& values, int v) {
    int n = 0;
    for (int x : values) n += x == v;
    return n;
}

// Charm k of n at timer t from a carrier with this tag, in the game's float order.
float CharmAngle(int k, int n, int t, int tag) {
    return static_cast<float>(k) * 6.2831855f / static_cast<float>(n) + static_cast<float>(t) / 37.0f +
           static_cast<float>(tag) / 10000.0f;
}

TEST(CharmSprinklerAttack, FirstFrameThrowsASturdyCarrierAtTheShip) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 1);
    rec::QueueRandom(31416);
    boss->Drive(100.0f, 400.0f, nullptr, 0, false, false);
    EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831}));
    EXPECT_EQ(Plays(boss->shotSound2), 1);
    EXPECT_EQ(Plays(boss->shotSound1), 0);
    EXPECT_EQ(
        (std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode, boss->spellTexture}),
        (std::vector<int>{45, 45000, 45000, 1, 1, 2}));
    EXPECT_EQ(boss->phase, BossPhase::Fight);
    EXPECT_EQ(Carriers(*boss), (std::vector<int>{0, -1, -1, -1}));
    const Bullet& c = boss->bullets[0];
    const float angle = fm::Atan2(400.0f - 150.0f, 100.0f - 336.0f);
    EXPECT_EQ(c.state, BulletState::Sturdy);
    EXPECT_EQ(c.angle, angle);
    EXPECT_EQ(c.speed, 2.0f);
    EXPECT_EQ((std::vector<int>{c.kind, c.colour, c.graceFrames, c.tag, c.grazeLeft, c.age}),
              (std::vector<int>{11, 3, 10, 31416, 1, 1}));
    EXPECT_EQ(c.x, 336.0f + (fm::Cos(angle) * 2.0f + 0.0f));
    EXPECT_EQ(c.y, 150.0f + (fm::Sin(angle) * 2.0f + 0.0f));
    EXPECT_EQ(boss->FindFreeBullet(), 1);
}

// A carrier a second old sprays a ring of n charms, turned by t / 37 and its own phase.
TEST(CharmSprinklerAttack, ACarrierSixtyFramesOldSpraysItsRing) {
    for (int difficulty : {0, 1, 2}) {
        const int n = 3 + difficulty;
        auto boss = NewBoss();
        StartAt(*boss, kSlot, difficulty);
        rec::QueueRandom(25000);  // the carrier's phase, 2.5 radians
        RunAt(*boss, 0);
        boss->bullets[0].x = 200.0f;
        boss->bullets[0].y = 300.0f;
        boss->bullets[0].age = 60;
        for (int k = 0; k < n; ++k) rec::QueueRandom(k);  // colours 0, 1, ...
        rec::ClearCalls();
        RunAt(*boss, 60);
        EXPECT_EQ(RandomMaxima(), std::vector<int>(n, 7)) << "difficulty " << difficulty;
        EXPECT_EQ(Plays(boss->shotSound1), 1);
        EXPECT_EQ(boss->FindFreeBullet(), 1 + n);
        for (int k = 0; k < n; ++k) {
            const Bullet& b = boss->bullets[1 + k];
            const float angle = CharmAngle(k, n, 60, 25000);
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " charm " << k);
            EXPECT_EQ(b.state, BulletState::Active);
            EXPECT_EQ(b.angle, angle);
            EXPECT_EQ(b.speed, 4.0f);
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.age}),
                      (std::vector<int>{13, k, 10, 0, 1}));
            EXPECT_EQ(b.x, 200.0f + (fm::Cos(angle) * 4.0f + 0.0f));
            EXPECT_EQ(b.y, 300.0f + (fm::Sin(angle) * 4.0f + 0.0f));
        }
    }
}

// The first carrier falls at 2 px a frame from y 150 towards the ship at y 540 and
// sprinkles from age 60 every ten frames; at t 290 it stands on y 730, outside, and lets go
// of its entry. Carriers every I frames, hops every 120 frames from 120.
TEST(CharmSprinklerAttack, ThrowsHopsAndSprinklesOverTime) {
    struct Case {
        int difficulty, interval;
    };
    for (Case c : {Case{0, 360}, Case{1, 240}, Case{2, 180}}) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        std::vector<int> throws, hops, sprinkles;
        for (int t = 0; t <= 360; ++t) {
            rec::ClearCalls();
            Drive(*boss);
            const std::vector<int> maxima = RandomMaxima();
            if (Plays(boss->shotSound2) == 1) throws.push_back(t);
            if (!maxima.empty() && maxima[0] == 2000) hops.push_back(t);
            const int played = Plays(boss->shotSound1);
            EXPECT_EQ(Count(maxima, 7), played * (3 + c.difficulty)) << t;
            if (played > 0 && t < c.interval) sprinkles.push_back(t);
            if (t == 289) {
                EXPECT_EQ(Attack(*boss).Carrier(0), 0);
            }
            if (t == 290) {
                EXPECT_EQ(Attack(*boss).Carrier(0), -1);
            }
        }
        std::vector<int> expectedThrows;
        for (int t = 0; t <= 360; t += c.interval) expectedThrows.push_back(t);
        EXPECT_EQ(throws, expectedThrows) << "difficulty " << c.difficulty;
        EXPECT_EQ(hops, (std::vector<int>{120, 240, 360})) << "difficulty " << c.difficulty;
        std::vector<int> expectedSprinkles;
        for (int t = 60; t < c.interval && t < 290; t += 10) expectedSprinkles.push_back(t);
        EXPECT_EQ(sprinkles, expectedSprinkles) << "difficulty " << c.difficulty;
    }
}

// A carrier sprinkles only strictly inside -10 < x < 682, -10 < y < 730; the first check that
// finds it outside empties its entry for good.
TEST(CharmSprinklerAttack, SprinkleRectangleIsStrict) {
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {-9.99f, 360.0f, true},  {-10.0f, 360.0f, false}, {681.99f, 360.0f, true},
        {682.0f, 360.0f, false}, {336.0f, -9.99f, true},  {336.0f, -10.0f, false},
        {336.0f, 729.99f, true}, {336.0f, 730.0f, false}, {336.0f, -300.0f, false},
    };
    for (const Case& c : cases) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, 2);
        RunAt(*boss, 0);
        Bullet& carrier = boss->bullets[0];
        carrier.x = c.x;
        carrier.y = c.y;
        carrier.age = 100;
        carrier.speed = 0.0f;
        rec::ClearCalls();
        RunAt(*boss, 10);
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(Plays(boss->shotSound1), c.inside ? 1 : 0);
        EXPECT_EQ(boss->FindFreeBullet(), c.inside ? 6 : 1);
        EXPECT_EQ(Attack(*boss).Carrier(0), c.inside ? 0 : -1);
        // Brought back inside, a carrier that was let go never sprinkles again.
        carrier.x = 336.0f;
        carrier.y = 360.0f;
        rec::ClearCalls();
        RunAt(*boss, 20);
        EXPECT_EQ(Plays(boss->shotSound1), c.inside ? 1 : 0);
    }
}

// The entry waits for age 60 and for a frame that is a multiple of ten, even outside.
TEST(CharmSprinklerAttack, AnEntryIsLookedAtOnlyFromAgeSixtyOnTensOfFrames) {
    struct Case {
        int age, t;
        int entry;
    };
    for (Case c : {Case{59, 10, 0}, Case{60, 15, 0}, Case{60, 20, -1}}) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, 2);
        RunAt(*boss, 0);
        boss->bullets[0].x = 800.0f;
        boss->bullets[0].age = c.age;
        RunAt(*boss, c.t);
        EXPECT_EQ(Attack(*boss).Carrier(0), c.entry) << "age " << c.age << " t " << c.t;
    }
}

// Four carriers sprinkle in one frame, four sounds; a fifth, thrown while all four entries are
// taken, is never recorded and flies on as a plain sturdy ball.
TEST(CharmSprinklerAttack, AFifthCarrierFliesOnWithoutSprinkling) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    for (int t : {0, 180, 360, 540, 720}) {
        RunAt(*boss, t);
        Bullet& thrown = boss->bullets[boss->FindFreeBullet() - 1];
        thrown.x = 100.0f + static_cast<float>(t) / 2.0f;  // 100, 190, 280, 370, 460: apart, inside
        thrown.y = 400.0f;
        if (t < 720) thrown.speed = 0.0f;
    }
    EXPECT_EQ(Carriers(*boss), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 5; ++i) boss->bullets[i].age = 60;
    const Bullet& fifth = boss->bullets[4];
    const float fifthY = fifth.y;
    rec::ClearCalls();
    RunAt(*boss, 730);
    EXPECT_EQ(Plays(boss->shotSound1), 4);
    EXPECT_EQ(Count(RandomMaxima(), 7), 4 * 5);
    EXPECT_EQ(boss->FindFreeBullet(), 25);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 5; ++k) {
            const Bullet& b = boss->bullets[5 + 5 * r + k];
            EXPECT_EQ(b.x, (100.0f + 90.0f * static_cast<float>(r)) + (fm::Cos(b.angle) * 4.0f + 0.0f))
                << r << "," << k;
        }
    EXPECT_EQ(fifth.state, BulletState::Sturdy);
    EXPECT_EQ(fifth.y, fifthY + (fm::Sin(fifth.angle) * 2.0f + 0.0f));
}

// A carrier that vanished before a check found it outside keeps its entry. The entry is
// passed over while its slot holds a plain bullet, and then follows the next sturdy bullet
// there: a new carrier landing in that slot is listed twice and sprays two rings a frame.
TEST(CharmSprinklerAttack, AnEntryOutlivesItsCarrierAndFollowsTheNextSturdyBulletInItsSlot) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    RunAt(*boss, 0);
    boss->FreeBullet(0);  // gone without a check seeing it outside
    const int plain = boss->SpawnBullet({.x = 200.0f, .y = 300.0f, .kind = 13});
    ASSERT_EQ(plain, 0);
    boss->bullets[0].age = 100;
    rec::ClearCalls();
    RunAt(*boss, 60);
    EXPECT_EQ(Plays(boss->shotSound1), 0);
    EXPECT_EQ(Carriers(*boss), (std::vector<int>{0, -1, -1, -1}));

    boss->FreeBullet(0);
    rec::QueueRandom(5000);
    RunAt(*boss, 180);  // the next carrier takes slot 0 and entry 1
    EXPECT_EQ(Carriers(*boss), (std::vector<int>{0, 0, -1, -1}));
    Bullet& carrier = boss->bullets[0];
    carrier.x = 300.0f;
    carrier.y = 400.0f;
    carrier.age = 60;
    carrier.speed = 0.0f;
    rec::ClearCalls();
    RunAt(*boss, 250);
    EXPECT_EQ(Plays(boss->shotSound1), 2);
    EXPECT_EQ(boss->FindFreeBullet(), 11);
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < 5; ++k) {
            const Bullet& b = boss->bullets[1 + 5 * ring + k];
            EXPECT_EQ(b.angle, CharmAngle(k, 5, 250, 5000)) << ring << "," << k;
            EXPECT_EQ(b.x, 300.0f + (fm::Cos(b.angle) * 4.0f + 0.0f)) << ring << "," << k;
        }
}

// With the ship on the boss the throw heads right: atan2(0, 0) is 0.
TEST(CharmSprinklerAttack, AShipOnTheBossGetsACarrierThrownToTheRight) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 0);
    RunAt(*boss, 0, 336.0f, 150.0f);
    EXPECT_EQ(boss->bullets[0].angle, 0.0f);
    EXPECT_EQ(boss->bullets[0].x, 338.0f);
    EXPECT_EQ(boss->bullets[0].y, 150.0f);
}

}  // namespace
