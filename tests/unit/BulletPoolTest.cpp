/*
 * Checks the Boss's bullet and laser slots, the frame-by-frame motion of bullets, and the pictures
 * and sounds it loads. The pool tests take slots with SpawnBullet, release them by several routes
 * and ask which index comes next, so the bullets' states and the search for free slots are tested
 * together. The motion tests call MoveBullets once per frame and then read the slot. The resource
 * tests read the platform calls logged under rec, so they call rec::Reset before building their
 * Boss.
 */
#include <gtest/gtest.h>

#include "BossTestSupport.h"
#include "engine/FloatMath.h"
#include "platform.h"

namespace {

using boss_test::NewBoss;

BulletSpec Still(float x, float y) { return BulletSpec{.x = x, .y = y, .kind = 3, .colour = 2}; }

// Each bullet stores its own index as x, and the refused spawns carry -1, so a refused spawn
// written over slot 0 or 9999 would show in the last two checks.
TEST(BulletPool, FullPoolGivesMinusOneAndAVolleySpawnsNothing) {
    auto boss = NewBoss();
    for (int i = 0; i < BulletPool::kSize; ++i) ASSERT_EQ(boss->SpawnBullet(Still(1.0f * i, 5.0f)), i);
    EXPECT_EQ(boss->FindFreeBullet(), -1);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(boss->SpawnBullet(Still(-1.0f, -1.0f)), -1);
    EXPECT_EQ(boss->bullets[0].x, 0.0f);
    EXPECT_EQ(boss->bullets[9999].x, 9999.0f);
}

// Slots are freed by FreeBullet, by Free on a reference and by SetState, in the order 9999, 5,
// 128, 64, 63; reuse must follow the index, not that order. Indices 63 and 64 lie on either side
// of a multiple of 64, where a map kept in 64-bit words would step to its next word.
TEST(BulletPool, FreedSlotsOfAFullPoolAreReusedLowestFirst) {
    auto boss = NewBoss();
    for (int i = 0; i < BulletPool::kSize; ++i) boss->SpawnBullet(Still(0, 0));
    boss->FreeBullet(9999);
    boss->FreeBullet(5);
    boss->bullets.Free(boss->bullets[128]);
    boss->bullets.SetState(64, BulletState::Free);
    boss->bullets.SetState(63, BulletState::Free);
    boss->bullets.SetState(7, BulletState::Faded);  // live to live frees nothing
    // Five slots were freed, so the sixth spawn finds the pool full again.
    for (int expected : {5, 63, 64, 128, 9999, -1}) EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), expected);
}

// The free map must agree with a walk from index 0 after any mix of spawns and changes.
TEST(BulletPool, FindFreeAgreesWithAWalkThroughThePool) {
    auto boss = NewBoss();
    uint64_t seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps modulo 2^64. The shift keeps
    // the top 31 bits, since the low bits of such a generator repeat with short periods, and the
    // result fits an int. The fixed seed makes a failure repeatable.
    auto next = [&seed](int n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((seed >> 33) % static_cast<uint64_t>(n));
    };
    // The slow reference answer: it relies on the bullets' states alone, not on the pool's own
    // search.
    auto walk = [&boss] {
        for (int i = 0; i < BulletPool::kSize; ++i)
            if (!boss->bullets[i].IsLive()) return i;
        return -1;
    };
    for (int step = 0; step < 40000; ++step) {
        int op = next(10);
        // Six operations in ten spawn, so the pool tends to fill, while three in ten put a random
        // slot, live or free, into a random state. The tenth clears the pool, but only on steps
        // divisible by 500: 80 of the 40000 steps qualify, which gives about eight clears with
        // long stretches between them.
        if (op < 6) {
            boss->SpawnBullet(Still(0, 0));
        } else if (op < 9) {
            boss->bullets.SetState(next(BulletPool::kSize), static_cast<BulletState>(next(5)));
        } else if (step % 500 == 0) {
            boss->bullets.FreeAll();
        }
        ASSERT_EQ(boss->FindFreeBullet(), walk()) << "step " << step;
    }
}

// A held slot is passed over by the spawns that follow and comes back, still free, when it
// is released; a pool with a single free slot spawns nothing while it is held, a full pool
// holds nothing, and clearing the pool gives a held slot back too.
TEST(BulletPool, AHeldSlotIsPassedOverUntilReleased) {
    auto boss = NewBoss();
    BulletPool& pool = boss->bullets;
    for (int i = 0; i < 3; ++i) boss->SpawnBullet(Still(0, 0));
    boss->FreeBullet(1);
    const int held = pool.Hold();
    ASSERT_EQ(held, 1);
    // Holding does not make the bullet live: its state still reads as free, and it is the search
    // for a free slot that skips it.
    EXPECT_FALSE(pool[1].IsLive());
    EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), 3);
    EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), 4);
    pool.Release(held);
    EXPECT_FALSE(pool[1].IsLive());
    // The released slot is the lowest again; after it the spawns go on at 5, because 3 and 4 were
    // taken during the hold.
    for (int expected : {1, 5}) EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), expected);

    for (int i = 6; i < BulletPool::kSize; ++i) boss->SpawnBullet(Still(0, 0));
    boss->FreeBullet(7777);
    ASSERT_EQ(pool.Hold(), 7777);
    EXPECT_EQ(boss->FindFreeBullet(), -1);
    EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), -1);
    EXPECT_EQ(pool.Hold(), -1);
    pool.Release(7777);
    EXPECT_EQ(boss->FindFreeBullet(), 7777);

    ASSERT_EQ(pool.Hold(), 7777);
    pool.FreeAll();
    EXPECT_EQ(boss->FindFreeBullet(), 0);
    // Hold takes the lowest free slot here too, so the next spawn moves on to 1.
    EXPECT_EQ(pool.Hold(), 0);
    EXPECT_EQ(boss->SpawnBullet(Still(0, 0)), 1);
}

TEST(BulletPool, SpawnWritesEveryFieldWithOneGrazeAndAgeZero) {
    auto boss = NewBoss();
    // A free slot can still contain old values, so the spawn has to replace these instead of
    // relying on a cleared slot.
    Bullet& stale = boss->bullets[0];
    stale.age = 77;
    stale.grazeLeft = 0;
    // The numbers all differ, so two fields swapped on their way into the slot would be caught.
    int i = boss->SpawnBullet({.state = BulletState::Sturdy,
                               .x = 1,
                               .y = 2,
                               .vx = 3,
                               .vy = 4,
                               .angle = 5,
                               .speed = 6,
                               .kind = 7,
                               .colour = 8,
                               .graceFrames = 9,
                               .tag = 10});
    ASSERT_EQ(i, 0);
    const Bullet& b = boss->bullets[0];
    EXPECT_EQ(BulletState(b.state), BulletState::Sturdy);
    EXPECT_EQ((std::vector<float>{b.x, b.y, b.vx, b.vy, b.angle, b.speed}), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The last two values are not in the spec: the spawn itself sets one graze and age 0 over the
    // stale 0 and 77.
    EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.grazeLeft, b.age}),
              (std::vector<int>{7, 8, 9, 10, 1, 0}));
    EXPECT_EQ(boss->FindFreeBullet(), 1);
}

TEST(BulletPool, LasersArePlacedLowestFirstHoldingTheirAngle) {
    auto boss = NewBoss();
    boss->lasers[0].state = 1;
    int i = boss->PlaceLaser({.imageSet = 2,
                              .colour = 1,
                              .halfWidth = 10,
                              .angle = 0.5f,
                              .length = 200,
                              .hitScale = 0.25f,
                              .rootX = 100,
                              .rootY = 120});
    ASSERT_EQ(i, 1);
    const Laser& l = boss->lasers[1];
    EXPECT_EQ((std::vector<int>{l.state, l.age, l.imageSet, l.colour}), (std::vector<int>{1, 0, 2, 1}));
    // The spec names no sweep, so the start angle must equal the given angle, 0.5, and a sweep of
    // 0 over 10 frames leaves the laser pointing where it was placed.
    EXPECT_EQ((std::vector<float>{l.halfWidth, l.angle, l.length, l.hitScale, l.rootX, l.rootY, l.startAngle,
                                  l.sweepAngle, l.sweepFrames}),
              (std::vector<float>{10, 0.5f, 200, 0.25f, 100, 120, 0.5f, 0, 10}));
    for (int k = 2; k < Boss::kLaserCount; ++k) boss->lasers[k].state = 1;
    EXPECT_EQ(boss->FindFreeLaser(), -1);
    EXPECT_EQ(boss->PlaceLaser({}), -1);
}

// --- motion ------------------------------------------------------------------------------

struct MarginCase {
    const char* what;
    BulletSpec spec;
    int frames;
    bool live;
};

class BulletMargins : public ::testing::TestWithParam<MarginCase> {};

// The bullet is alone in a new boss and so sits in slot 0. The next free index is 1 while it lives
// and 0 once it is removed, which shows that removal also gives the slot back to the search.
TEST_P(BulletMargins, LiveAfterFrames) {
    auto boss = NewBoss();
    const MarginCase& c = GetParam();
    int i = boss->SpawnBullet(c.spec);
    for (int f = 0; f < c.frames; ++f) boss->MoveBullets();
    EXPECT_EQ(boss->bullets[i].IsLive(), c.live) << c.what;
    EXPECT_EQ(boss->FindFreeBullet(), c.live ? 1 : 0);
}

// A bullet is removed when it is outside the margins and its age exceeds graceFrames. The limits
// themselves, x -50 and 722 and y 770, count as inside, and there is no limit at the top: speed 5
// for 2000 frames leads to about y -9900, still live. With grace 10, y 760 and vy 2, the bullet is
// beyond 770 from age 6, at y 772, yet lasts through age 10 and goes at age 11.
INSTANTIATE_TEST_SUITE_P(
    Motion, BulletMargins,
    ::testing::Values(
        MarginCase{"x -50 is inside", {.x = -50.0f, .y = 100}, 1, true},
        MarginCase{"x -50.01 is outside", {.x = -50.01f, .y = 100}, 1, false},
        MarginCase{"x 722 is inside", {.x = 722.0f, .y = 100}, 1, true},
        MarginCase{"x 722.01 is outside", {.x = 722.01f, .y = 100}, 1, false},
        MarginCase{"y 770 is inside", {.x = 100, .y = 770.0f}, 1, true},
        MarginCase{"y 770.01 is outside", {.x = 100, .y = 770.01f}, 1, false},
        MarginCase{"y -500 is never removed", {.x = 100, .y = -500.0f}, 2000, true},
        MarginCase{"straight up for ever", {.x = 100, .y = 100, .angle = -fm::kHalfPi, .speed = 5}, 2000, true},
        MarginCase{"grace 10 from y 760: age 10 at y 780", {.x = 100, .y = 760, .vy = 2, .graceFrames = 10}, 10, true},
        MarginCase{
            "grace 10 from y 760: gone at age 11, y 782", {.x = 100, .y = 760, .vy = 2, .graceFrames = 10}, 11, false},
        MarginCase{"grace 0 leaving left: -50 at age 2", {.x = -48, .y = 100, .vx = -1}, 2, true},
        MarginCase{"grace 0 leaving left: gone at -51", {.x = -48, .y = 100, .vx = -1}, 3, false}));

// Each frame adds vx + cos(angle) * speed = 0.5 + 3 to x and vy + sin(angle) * speed = -1 + 0 to
// y, so four frames give 100 + 14 and 100 - 4. The second bullet has an angle but no speed: it
// stays put and still ages.
TEST(BulletMotion, PolarAndCartesianPartsAddUp) {
    auto boss = NewBoss();
    int i = boss->SpawnBullet({.x = 100, .y = 100, .vx = 0.5f, .vy = -1, .angle = 0, .speed = 3});
    int still = boss->SpawnBullet({.x = 10, .y = 20, .angle = 1.0f});
    for (int f = 0; f < 4; ++f) boss->MoveBullets();
    EXPECT_EQ(boss->bullets[i].x, 114.0f);
    EXPECT_EQ(boss->bullets[i].y, 96.0f);
    EXPECT_EQ(boss->bullets[i].age, 4);
    EXPECT_EQ(boss->bullets[still].x, 10.0f);
    EXPECT_EQ(boss->bullets[still].y, 20.0f);
    EXPECT_EQ(boss->bullets[still].age, 4);
}

TEST(BulletMotion, ABulletBackInsideBeforeItsGraceEndsSurvives) {
    auto boss = NewBoss();
    int i = boss->SpawnBullet({.x = -40, .y = 100, .vx = -3, .graceFrames = 10});
    for (int f = 0; f < 5; ++f) boss->MoveBullets();
    ASSERT_EQ(boss->bullets[i].x, -55.0f);  // beyond the margin at age 5
    // Turned round at -55, the bullet is at -52 at age 6 and back inside at -49 at age 7. Having
    // been outside must leave no mark: at age 11, the first at which it could be removed, it
    // stands at -37.
    boss->bullets[i].vx = 3;
    for (int f = 0; f < 6; ++f) boss->MoveBullets();
    EXPECT_EQ(boss->bullets[i].age, 11);
    EXPECT_EQ(boss->bullets[i].x, -37.0f);
    for (int f = 0; f < 20; ++f) boss->MoveBullets();
    EXPECT_TRUE(boss->bullets[i].IsLive());
}

TEST(BulletMotion, FreeBulletsDoNotMove) {
    auto boss = NewBoss();
    int i = boss->SpawnBullet({.x = 100, .y = 100, .vx = 1});
    // The slot keeps its position when freed, so a move that failed to skip it would show as x 101
    // and age 1.
    boss->FreeBullet(i);
    boss->MoveBullets();
    EXPECT_EQ(boss->bullets[i].x, 100.0f);
    EXPECT_EQ(boss->bullets[i].age, 0);
}

// --- pictures and sounds -----------------------------------------------------------------

struct SheetRow {
    const char* file;
    int total, columns, rows, width, height;
};

TEST(BossResources, SheetsAreCutIntoTheirExactGrids) {
    rec::Reset();
    Boss boss;
    boss.Load();
    // Rows stand in loading order: nineteen bullet sheets, then three laser bodies and three laser
    // roots. Sheet 13 is cut four by two and sheet 18 into nine cells, unlike the single row of
    // eight in the other bullet sheets.
    const SheetRow expected[] = {
        {"00.small.png", 8, 8, 1, 16, 16},      {"01.barrier.png", 8, 8, 1, 28, 30},
        {"02.sparkSmall.png", 8, 8, 1, 38, 38}, {"03.kome.png", 8, 8, 1, 18, 31},
        {"04.umaibo.png", 8, 8, 1, 64, 64},     {"05.sparkBig.png", 8, 8, 1, 76, 76},
        {"06.kodama.png", 8, 8, 1, 32, 32},     {"07.yosei.png", 8, 8, 1, 54, 54},
        {"08.ring.png", 8, 8, 1, 36, 36},       {"09.ame.png", 8, 8, 1, 30, 57},
        {"10.tama.png", 8, 8, 1, 62, 62},       {"11.odama.png", 8, 8, 1, 108, 108},
        {"12.laser.png", 8, 8, 1, 12, 240},     {"13.ofuda.png", 8, 4, 2, 30, 49},
        {"14.star.png", 8, 8, 1, 34, 34},       {"15.rain.png", 8, 8, 1, 20, 34},
        {"16.rainbow.png", 8, 8, 1, 20, 20},    {"17.bkumaibo.png", 8, 8, 1, 28, 40},
        {"18.tubu.png", 9, 9, 1, 12, 18},       {"laserBody0.png", 2, 2, 1, 60, 920},
        {"laserBody1.png", 2, 2, 1, 60, 920},   {"laserBody2.png", 8, 8, 1, 12, 240},
        {"laserRoot0.png", 2, 2, 1, 60, 60},    {"laserRoot1.png", 2, 2, 1, 10, 10},
        {"laserRoot2.png", 2, 2, 1, 60, 60},
    };
    auto calls = rec::CallsNamed("LoadImageCells");
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t k = 0; k < calls.size(); ++k) {
        const SheetRow& e = expected[k];
        EXPECT_EQ(calls[k].text, std::string("./dat/img/bullet/") + e.file);
        EXPECT_EQ(calls[k].num, (std::vector<double>{double(e.total), double(e.columns), double(e.rows),
                                                     double(e.width), double(e.height)}))
            << e.file;
    }
    // Kind 18 fills nine cells; kind 19 has none; laser rows start at 20.
    EXPECT_EQ(rec::PathOf(boss.kindImages[18][8]), "./dat/img/bullet/18.tubu.png#8");
    // Zero stands for a cell without a picture, and cells beyond the end of a sheet must keep it.
    EXPECT_EQ(boss.kindImages[18][9], 0);
    EXPECT_EQ(boss.kindImages[17][8], 0);
    for (int cell = 0; cell < Boss::kKindCells; ++cell) EXPECT_EQ(boss.kindImages[19][cell], 0);
    EXPECT_EQ(rec::PathOf(boss.kindImages[20][1]), "./dat/img/bullet/laserBody0.png#1");
    EXPECT_EQ(rec::PathOf(boss.kindImages[25][0]), "./dat/img/bullet/laserRoot2.png#0");
}

TEST(BossResources, HitRadiiAreNinetyNineHundredthsOfTheShapes) {
    rec::Reset();
    Boss boss;
    // The radii are there without a call to Load. Each is 0.99 times a shape's size, for example
    // 5.5 * 0.99 = 5.445, and the comparison is exact, so even a rounding difference fails.
    const float expected[Boss::kBulletKinds] = {5.445f, 3.96f, 3.96f,  4.95f,   4.455f, 8.91f,  10.89f,
                                                6.435f, 8.91f, 10.89f, 21.285f, 31.68f, 2.772f, 9.9f,
                                                4.95f,  5.94f, 8.91f,  2.97f,   3.96f,  5.445f};
    for (int kind = 0; kind < Boss::kBulletKinds; ++kind) EXPECT_EQ(boss.hitRadius[kind], expected[kind]) << kind;
}

TEST(BossResources, PicturesThenSoundsInOrderWithTheirVolumes) {
    rec::Reset();
    Boss boss;
    boss.Load();
    std::vector<std::string> loads;
    // Both kinds of load go into one list, which keeps their relative order and so shows the
    // pictures coming before the sounds.
    for (const rec::Call& c : rec::Calls())
        if (c.op == "LoadImageFile" || c.op == "LoadSoundFile") loads.push_back(c.text);
    const std::vector<std::string> expected = {
        "./dat/img/char/minmin/shunmin0.png",
        "./dat/img/char/minmin/kamin0.png",
        "./dat/img/char/minmin/akikaze0.png",
        "./dat/img/char/minmin/toumin0.png",
        "./dat/img/char/minmin/tomei.png",
        "./dat/img/back/image0.png",
        "./dat/img/back/image1.png",
        "./dat/img/char/enex.png",
        "./dat/img/back/clear.png",
        "./dat/img/char/shikigami/sun.png",
        "./dat/img/char/minmin/shunmin0.png",
        "./dat/img/char/minmin/kamin0.png",
        "./dat/img/char/minmin/akikaze0.png",
        "./dat/img/char/minmin/toumin0.png",
        "./dat/se/enemy_shot1.wav",
        "./dat/se/enemy_shot2.wav",
        "./dat/se/boss_death.wav",
        "./dat/se/hit.wav",
        "./dat/se/final_hit.wav",
        "./dat/se/endtime.wav",
        "./dat/se/lazer.wav",
    };
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(rec::Calls().front().op, "LoadImageCells");  // the sheets come first
    // Each sound gets its volume right after its load.
    std::vector<std::string> ops;
    for (const rec::Call& c : rec::Calls())
        if (c.op == "LoadSoundFile" || c.op == "SetSoundVolume") ops.push_back(c.op);
    // This proves only that loads and volumes alternate; whether each volume reached the right
    // sound is checked below by handle.
    for (size_t k = 0; k < ops.size(); ++k) EXPECT_EQ(ops[k], k % 2 ? "SetSoundVolume" : "LoadSoundFile");
    const int32_t sounds[] = {boss.shotSound1,    boss.shotSound2,     boss.deathSound, boss.hitSound,
                              boss.finalHitSound, boss.countdownSound, boss.laserSound};
    const int volumes[] = {100, 100, 200, 50, 100, 200, 100};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(rec::VolumeOf(sounds[k]), volumes[k]) << rec::PathOf(sounds[k]);
    EXPECT_EQ(rec::PathOf(boss.familiarImages[4]), "./dat/img/char/minmin/toumin0.png");
    EXPECT_NE(boss.familiarImages[4], boss.bossImages[3]);  // loaded a second time
}

// Building makes no platform call: the Game loads the Boss's files at their turn among its own.
TEST(BossResources, BuiltBeforeAnyBattleWithEveryBulletFree) {
    rec::Reset();
    Boss boss;
    EXPECT_TRUE(rec::Calls().empty());
    EXPECT_EQ(boss.phase, BossPhase::Interval);
    EXPECT_EQ(boss.timer, -120);
    EXPECT_EQ(boss.timeLeft, -99);
    EXPECT_EQ(boss.attackIndex, 0);
    EXPECT_EQ(boss.FindFreeBullet(), 0);
    EXPECT_EQ(boss.FindFreeLaser(), 0);
}

}  // namespace
