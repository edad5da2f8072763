/*
 * Checks contacts: bullets, the boss's body and familiars against the player, player shots against
 * familiars, then grazes and the bomb. Tests either call TestPlayerHit directly or go through
 * Frame, which runs a whole Drive with the attack held back, so the positions they wrote still
 * hold when contacts are tested. Within such a frame the bomb clears bullets before the hit test,
 * and grazes count when that test found no hit. Spawning fills the first free slot, so the order
 * of the SpawnBullet calls fixes the indices read afterwards.
 */
#include <gtest/gtest.h>

#include "BossTestSupport.h"
#include "engine/FloatMath.h"
#include "player/PlayerShot.h"

namespace {

using boss_test::NewBoss;

// One frame of the driver with the attack held back (talking), so that nothing moves.
int Frame(Boss& boss, float px, float py, PlayerShot* shots = nullptr, int bombActive = 0) {
    return boss.Drive(px, py, shots, 0, bombActive != 0, true);
}

// A slot keeps its index after its bullet is freed, so this can also be asked about a bullet that
// is gone.
bool Live(const Boss& boss, int i) { return boss.bullets[i].IsLive(); }

// --- bullets against the player ------------------------------------------------------------

struct BulletProbe {
    const char* what;
    BulletSpec bullet;
    float px, py;
    int hit;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BulletProbe. Without it, a failing case would be printed as raw bytes instead of its
// description.
void PrintTo(const BulletProbe& p, std::ostream* os) { *os << p.what; }

class BulletProbes : public ::testing::TestWithParam<BulletProbe> {};

TEST_P(BulletProbes, TouchesThePlayer) {
    const BulletProbe& p = GetParam();
    // Built anew for each probe, since a touching Active bullet is freed by the test.
    auto boss = NewBoss();
    boss->SpawnBullet(p.bullet);
    EXPECT_EQ(boss->TestPlayerHit(p.px, p.py), p.hit) << p.what;
}

// Kind 3 (r 4.95) at 10 px per frame: circles 10 and 5.05 px behind, none at the centre.
constexpr BulletSpec kRice{.x = 200, .y = 300, .angle = 0, .speed = 10, .kind = 3};
constexpr BulletSpec kRiceDown{.x = 200, .y = 300, .angle = fm::kHalfPi, .speed = 10, .kind = 3};
// A sweep that included the 30 px drift would reach back to about x 170 and beyond; the probes
// expect contact at 190, one move of 10 behind, and none at 170.
constexpr BulletSpec kRiceDrifting{.x = 200, .y = 300, .vx = 30, .angle = 0, .speed = 10, .kind = 3};
// With no speed along the angle there is nothing to sweep, so it is tested at its centre in spite
// of the drift.
constexpr BulletSpec kRiceStill{.x = 200, .y = 300, .vx = 10, .vy = 3, .kind = 3};
// The limit case: sweeping begins when the speed is greater than the radius, so at equality the
// centre is tested.
constexpr BulletSpec kRiceAtItsRadius{.x = 200, .y = 300, .angle = 0, .speed = 4.95f, .kind = 3};
// Kind 0 (r 5.445) at 20: three circles, 20, 14.555 and 9.11 px behind.
constexpr BulletSpec kSmallFast{.x = 200, .y = 300, .angle = 0, .speed = 20, .kind = 0};

// A swept bullet is tested as circles one radius apart, starting a full move behind and going
// forward while the distance left is greater than the radius. For kRice that gives 10 and 5.05,
// but not 0.1. A player on its current centre is thus 5.05 px from the nearest circle, out of
// reach of 4.95. Touching is a strict comparison: with radius 5.445, a distance of 5.44 hits and
// 5.445 does not.
INSTANTIATE_TEST_SUITE_P(
    Bullets, BulletProbes,
    ::testing::Values(
        BulletProbe{"swept: first circle, one move behind", kRice, 190, 300, 1},
        BulletProbe{"swept: second circle", kRice, 194.95f, 300, 1},
        BulletProbe{"swept: the current centre is not tested", kRice, 200, 300, 0},
        BulletProbe{"swept: just inside the first circle's back", kRice, 185.1f, 300, 1},
        BulletProbe{"swept: beyond the first circle's back", kRice, 185, 300, 0},
        BulletProbe{"swept: ahead of the bullet", kRice, 203, 300, 0},
        BulletProbe{"swept down: one move behind", kRiceDown, 200, 290, 1},
        BulletProbe{"swept down: the current centre", kRiceDown, 200, 300, 0},
        BulletProbe{"swept with drift: still along the angle only", kRiceDrifting, 190, 300, 1},
        BulletProbe{"swept with drift: the drift is not swept", kRiceDrifting, 170, 300, 0},
        BulletProbe{"drift only: the centre", kRiceStill, 200, 300, 1},
        BulletProbe{"drift only: one drift behind", kRiceStill, 190, 297, 0},
        BulletProbe{"speed equal to r: one circle at the centre", kRiceAtItsRadius, 200, 300, 1},
        BulletProbe{"three circles: the farthest", kSmallFast, 180, 300, 1},
        BulletProbe{"three circles: the nearest", kSmallFast, 190.89f, 300, 1},
        BulletProbe{"three circles: not a fourth at the centre", kSmallFast, 200, 300, 0},
        BulletProbe{"exactly on the circle", {.x = 0, .y = 100, .kind = 0}, 5.445f, 100, 0},
        BulletProbe{"just inside the circle", {.x = 0, .y = 100, .kind = 0}, 5.44f, 100, 1},
        BulletProbe{"faded bullets never touch", {.state = BulletState::Faded, .x = 50, .y = 50}, 50, 50, 0},
        BulletProbe{"nor sturdy faded ones", {.state = BulletState::SturdyFaded, .x = 50, .y = 50}, 50, 50, 0}));

TEST(BossHit, SturdyHitsEveryFrameActiveOnceAndGone) {
    auto boss = NewBoss();
    int sturdy = boss->SpawnBullet({.state = BulletState::Sturdy, .x = 100, .y = 100});
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(boss->TestPlayerHit(100, 100), 1) << frame;
    EXPECT_TRUE(Live(*boss, sturdy));

    // Freed by hand, since contact does not remove a sturdy bullet; left in place it would make
    // the last test below return 1.
    boss->FreeBullet(sturdy);
    int active = boss->SpawnBullet({.x = 100, .y = 100});
    EXPECT_EQ(boss->TestPlayerHit(100, 100), 1);
    EXPECT_FALSE(Live(*boss, active));
    EXPECT_EQ(boss->TestPlayerHit(100, 100), 0);
}

TEST(BossHit, EveryTouchingBulletIsHandledInOneFrame) {
    auto boss = NewBoss();
    boss->SpawnBullet({.x = 100, .y = 100});
    boss->SpawnBullet({.x = 400, .y = 400});  // far away
    boss->SpawnBullet({.state = BulletState::Sturdy, .x = 101, .y = 100});
    boss->SpawnBullet({.x = 103, .y = 102, .kind = 10});
    // Its centre is 10 px away and out of reach, but its first circle lies at 110 - 10 = 100,
    // right on the player.
    boss->SpawnBullet({.x = 110, .y = 100, .angle = 0, .speed = 10, .kind = 3});  // swept over it
    // Four bullets touch, yet the result is 1: it is a flag, not a count. The loop goes on after
    // the first contact, so three Active bullets are freed while the sturdy one stays.
    EXPECT_EQ(boss->TestPlayerHit(100, 100), 1);
    EXPECT_EQ((std::vector<bool>{Live(*boss, 0), Live(*boss, 1), Live(*boss, 2), Live(*boss, 3), Live(*boss, 4)}),
              (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(boss->FindFreeBullet(), 0);
}

// --- the boss's body, familiars ----------------------------------------------------------

TEST(BossHit, TheBodyHurtsOnlyInFightAndEndsTheTestAtOnce) {
    struct Case {
        BossPhase phase;
        float px;
        int hit;
        bool bulletLeft;  // the Active bullet under the player survives
    };
    // The body reaches 30 px: 365.99 is 29.99 away and hurts, 366 does not. A body hit returns
    // before the bullets are looked at, which is why the one under the player survives. Outside
    // Fight the body is skipped, so the bullet gives the hit at 336, and at 350, 14 px from both,
    // nothing does.
    const Case cases[] = {
        {BossPhase::Fight, 336, 1, true},     {BossPhase::Fight, 365.99f, 1, true}, {BossPhase::Fight, 366, 0, true},
        {BossPhase::Interval, 336, 1, false}, {BossPhase::Bodiless, 336, 1, false}, {BossPhase::Interval, 350, 0, true},
    };
    for (const Case& c : cases) {
        auto boss = NewBoss();
        boss->phase = c.phase;
        boss->x = 336;
        boss->y = 150;
        boss->SpawnBullet({.x = 336, .y = 150});
        EXPECT_EQ(boss->TestPlayerHit(c.px, 150), c.hit) << int(c.phase) << " at " << c.px;
        EXPECT_EQ(Live(*boss, 0), c.bulletLeft) << int(c.phase) << " at " << c.px;
    }
}

TEST(BossHit, OnlyLivingFamiliarsHurt) {
    struct Case {
        int state;
        float px;
        int hit;
    };
    // States 10, 11 and 12 hurt; 0, 1 and 2 do not. The edge of the circle is excluded here too,
    // so with radius 10 a player at 109.99 is hit and one at 110 is not.
    for (Case c : {Case{10, 100, 1}, Case{11, 100, 1}, Case{12, 109.99f, 1}, Case{12, 110, 0}, Case{1, 100, 0},
                   Case{2, 100, 0}, Case{0, 100, 0}}) {
        auto boss = NewBoss();
        boss->familiars[4] = Familiar{.x = 100, .y = 100, .radius = 10, .state = c.state, .hp = 50};
        EXPECT_EQ(boss->TestPlayerHit(c.px, 100), c.hit) << c.state << " at " << c.px;
    }
}

// --- player shots against familiars --------------------------------------------------------

TEST(BossHit, ShotsHitLivingFamiliarsWhichStayHitUntilTheLoopEnds) {
    auto boss = NewBoss();
    // The 99 shows that a living familiar starts the frame again from 0 before shots are added.
    // The 7 on the next one, in state 1, has to survive because that familiar is passed over.
    boss->familiars[0] = Familiar{.x = 100, .y = 100, .radius = 20, .state = 11, .hp = 50, .damageTaken = 99};
    boss->familiars[1] = Familiar{.x = 300, .y = 300, .radius = 20, .state = 1, .hp = 50, .damageTaken = 7};
    boss->familiars[2] = Familiar{.x = 500, .y = 100, .radius = 20, .state = 10, .hp = 100};
    // Static storage outlives a single run of the test, hence the reset that follows. Drive
    // receives a bare pointer and reads as far as record 499, so a shorter array would be read
    // past its end.
    static PlayerShot shots[500];
    for (PlayerShot& s : shots) s = PlayerShot{};
    auto shot = [](float x, float y, int damage, int active = 1) {
        return PlayerShot{.active = active, .damage = damage, .x = x, .y = y};
    };
    shots[0] = shot(105, 100, 14);     // familiar 0
    shots[1] = shot(300, 300, 14);     // scenery: passes through
    shots[2] = shot(100, 121, 14);     // 21 px away
    shots[3] = shot(100, 100, 14, 0);  // not flying
    shots[4] = shot(110, 110, 48);     // familiar 0 falls to -12 and is freed
    shots[5] = shot(100, 100, 24);     // still hits it in the same loop
    shots[6] = shot(500, 100, 16);     // familiar 2
    shots[7] = shot(120, 100, 14);     // exactly on familiar 0's circle
    shots[499] = shot(500, 110, 16);   // the last record counts too

    EXPECT_EQ(Frame(*boss, 600, 600, shots), 0);
    std::vector<int> active;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 499}) active.push_back(shots[i].active);
    EXPECT_EQ(active, (std::vector<int>{0, 1, 1, 0, 0, 0, 0, 1, 0}));
    const Familiar* f = boss->familiars.get();
    // Shots 0, 4 and 5 add up to 14 + 48 + 24 = 86, and 50 - 86 = -36: health is not held at 0.
    // The state became 0 when shot 4 brought it to -12, but shot 5 was still used up and counted.
    EXPECT_EQ((std::vector<int>{f[0].state, f[0].hp, f[0].damageTaken}), (std::vector<int>{0, -36, 86}));
    EXPECT_EQ((std::vector<int>{f[1].state, f[1].hp, f[1].damageTaken}), (std::vector<int>{1, 50, 7}));
    EXPECT_EQ((std::vector<int>{f[2].state, f[2].hp, f[2].damageTaken}), (std::vector<int>{10, 68, 32}));

    // Next frame: nothing left to hit. The living one starts again from 0; the freed one keeps
    // what it took.
    EXPECT_EQ(Frame(*boss, 600, 600, shots), 0);
    EXPECT_EQ((std::vector<int>{f[0].damageTaken, f[1].damageTaken, f[2].damageTaken, f[2].state}),
              (std::vector<int>{86, 7, 0, 10}));
}

// --- grazes --------------------------------------------------------------------------------

TEST(BossGraze, ABulletGivesOneGrazeWithinFifteenPixelsOfItsCircle) {
    auto boss = NewBoss();
    boss->SpawnBullet({.x = 100, .y = 100, .kind = 0});                                   // 20 px: ring 20.445
    boss->SpawnBullet({.state = BulletState::Sturdy, .x = 120, .y = 79.56f, .kind = 0});  // 20.44 px
    boss->SpawnBullet({.x = 120, .y = 120.45f, .kind = 0});                               // 20.45 px: outside
    boss->SpawnBullet({.state = BulletState::Faded, .x = 125, .y = 100});                 // faded: never
    int twice = boss->SpawnBullet({.x = 140, .y = 100, .kind = 0});
    boss->bullets[twice].grazeLeft = 2;  // re-armed, as a bullet that changes kind may be
    std::vector<int> counts;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(Frame(*boss, 120, 100), 0);
        counts.push_back(boss->grazeCount);
    }
    // The first frame counts bullets 0, 1 and the re-armed one, the second counts the re-armed one
    // again. After that their grazeLeft is 0, so they add nothing although they are still inside
    // the ring.
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 4, 4}));
    EXPECT_EQ((std::vector<int>{boss->bullets[0].grazeLeft, boss->bullets[1].grazeLeft, boss->bullets[2].grazeLeft,
                                boss->bullets[3].grazeLeft}),
              (std::vector<int>{0, 0, 1, 1}));
}

TEST(BossGraze, NoGrazeInAFrameWithAHit) {
    auto boss = NewBoss();
    int touching = boss->SpawnBullet({.x = 120, .y = 100});
    int near = boss->SpawnBullet({.x = 100, .y = 100});
    // The hit frees the touching bullet and skips the grazes, so the near one keeps its grazeLeft
    // of 1. With nothing touching in the next frame, that graze is counted then.
    EXPECT_EQ(Frame(*boss, 120, 100), 1);
    EXPECT_EQ(boss->grazeCount, 0);
    EXPECT_EQ(boss->bullets[near].grazeLeft, 1);
    EXPECT_FALSE(Live(*boss, touching));
    EXPECT_EQ(Frame(*boss, 120, 100), 0);
    EXPECT_EQ(boss->grazeCount, 1);
}

// --- the bomb -------------------------------------------------------------------------------

TEST(BossBomb, ClearsActiveAndFadedBulletsBeforeTheHitTest) {
    auto boss = NewBoss();
    const BulletState states[] = {BulletState::Active, BulletState::Faded, BulletState::Sturdy,
                                  BulletState::SturdyFaded};
    // The four states go to slots 0 to 3 and the bullet under the player to slot 4, the order used
    // by the liveness list below.
    for (int i = 0; i < 4; ++i) boss->SpawnBullet({.state = states[i], .x = 100.0f + 20 * i, .y = 100});
    boss->SpawnBullet({.x = 500, .y = 500});  // under the player
    boss->PlaceLaser({.halfWidth = 10, .length = 100, .hitScale = 1, .rootX = 300, .rootY = 300});
    boss->familiars[3] = Familiar{.x = 50, .y = 50, .radius = 10, .state = 11, .hp = 10};

    // This hit frees slot 4, so the bullet has to be spawned again before the bomb frame.
    EXPECT_EQ(Frame(*boss, 500, 500, nullptr, 0), 1);  // without the bomb the last one hits
    boss->SpawnBullet({.x = 500, .y = 500});
    // The 0 proves the order: had the hit test come first, the Active bullet under the player
    // would have made it 1. Slots 0, 1 and 4 are emptied, while both sturdy states, the laser and
    // the familiar are left alone.
    EXPECT_EQ(Frame(*boss, 500, 500, nullptr, 1), 0);
    EXPECT_EQ((std::vector<bool>{Live(*boss, 0), Live(*boss, 1), Live(*boss, 2), Live(*boss, 3), Live(*boss, 4)}),
              (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(boss->lasers[0].state, 1);
    EXPECT_EQ(boss->familiars[3].state, 11);
    EXPECT_EQ(boss->FindFreeBullet(), 0);

    // A sturdy bullet under the player still hits through the bomb.
    boss->SpawnBullet({.state = BulletState::Sturdy, .x = 500, .y = 500});
    EXPECT_EQ(Frame(*boss, 500, 500, nullptr, 1), 1);
}

}  // namespace
