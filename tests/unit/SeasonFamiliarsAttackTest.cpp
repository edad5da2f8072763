#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/SeasonFamiliarsAttack.h"
#include "engine/FloatMath.h"
#include "player/PlayerShot.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<SeasonFamiliarsAttack>();
constexpr float kPlayerX = 336.0f;  // where boss_test::Drive puts the ship
constexpr float kPlayerY = 540.0f;

// The final card of `difficulty` past its first frame (familiars placed), its pool emptied,
// about to run frame t; the familiars still stand where frame 0 put them.
std::unique_ptr<Boss> FinalAt(int difficulty, int t) { return PastFirstFrame(kSlot, difficulty, t); }

std::map<int, int> CountByTag(const Boss& boss) {
    std::map<int, int> tags;
    for (const Bullet& b : boss.bullets)
        if (b.IsLive()) ++tags[b.tag];
    return tags;
}

float RingAt(int k, int n) { return static_cast<float>(k) * 6.2831855f / static_cast<float>(n); }

// A frame driven with player shots: each {familiar, damage} puts one shot on that familiar.
int DriveWithShots(Boss& boss, std::vector<std::pair<int, int>> hits) {
    static PlayerShot shots[500];
    for (PlayerShot& s : shots) s = PlayerShot{};
    for (size_t i = 0; i < hits.size(); ++i) {
        const Familiar& f = boss.familiars[hits[i].first];
        shots[i] = PlayerShot{.active = 1, .damage = hits[i].second, .x = f.x, .y = f.y};
    }
    return boss.Drive(kPlayerX, kPlayerY, shots, 0, false, false);
}

TEST(SeasonFamiliarsAttack, FirstFrameSetsUpAndPlacesTheFourSeasonsOnTheEllipse) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    Drive(*boss);
    EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode}),
              (std::vector<int>{120, 100000, 100000, 0, 0}));
    EXPECT_EQ(boss->phase, BossPhase::Bodiless);
    // Spring at phase 0, summer a quarter turn behind, autumn half, winter three quarters.
    const float at[4][2] = {{636.0f, 150.0f}, {336.0f, 50.0f}, {36.0f, 150.0f}, {336.0f, 250.0f}};
    for (int i = 0; i < Boss::kFamiliarCount; ++i) {
        const Familiar& f = boss->familiars[i];
        SCOPED_TRACE(i);
        if (i >= 4) {
            EXPECT_EQ(f.state, 0);
            continue;
        }
        EXPECT_EQ((std::vector<int>{f.state, f.image, f.hp, f.damageTaken}), (std::vector<int>{11, i + 1, 100000, 0}));
        EXPECT_EQ(f.radius, 50.0f);
        EXPECT_EQ(f.angle, -fm::kHalfPi);
        EXPECT_NEAR(f.x, at[i][0], 1e-4);
        EXPECT_NEAR(f.y, at[i][1], 1e-4);
    }
    EXPECT_EQ(LiveBullets(*boss), 0);
    EXPECT_TRUE(RandomMaxima().empty());
}

// Nothing is fired in the first two seconds. On Hard t = 120 brings spring's first volley
// (every 30 frames); summer (every 90) and autumn (its periods start at 180) wait.
TEST(SeasonFamiliarsAttack, NothingIsFiredBeforeFrame120) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 2);
    for (int t = 0; t < 120; ++t) Drive(*boss);
    EXPECT_EQ(LiveBullets(*boss), 0);
    EXPECT_TRUE(RandomMaxima().empty());
    for (int32_t sound : {boss->shotSound1, boss->shotSound2, boss->laserSound}) EXPECT_EQ(Plays(sound), 0);
    Drive(*boss);  // t = 120: spring (every 30) only
    EXPECT_EQ(CountByTag(*boss), (std::map<int, int>{{10, 6}}));
    EXPECT_EQ(Plays(boss->shotSound1), 1);
}

// One turn in 480 frames around wherever the boss stands.
TEST(SeasonFamiliarsAttack, FamiliarsCircleTheBossOnAWideEllipse) {
    struct Case {
        int t;
        float bossX, bossY;
        float at[4][2];
    };
    const Case cases[] = {
        {120, 300.0f, 160.0f, {{300.0f, 260.0f}, {600.0f, 160.0f}, {300.0f, 60.0f}, {0.0f, 160.0f}}},
        {360, 300.0f, 160.0f, {{300.0f, 60.0f}, {0.0f, 160.0f}, {300.0f, 260.0f}, {600.0f, 160.0f}}},
        {601,
         336.0f,
         150.0f,
         {{332.072968f, 249.991425f},
          {635.974304f, 151.30899f},
          {339.926941f, 50.0085678f},
          {36.0256958f, 148.690994f}}},
    };
    for (const Case& c : cases) {
        auto boss = FinalAt(1, c.t);
        boss->x = c.bossX;
        boss->y = c.bossY;
        Drive(*boss);
        EXPECT_EQ(boss->x, c.bossX);  // frozen: move mode 0
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "t " << c.t << " familiar " << i);
            EXPECT_NEAR(boss->familiars[i].x, c.at[i][0], 1e-4);
            EXPECT_NEAR(boss->familiars[i].y, c.at[i][1], 1e-4);
        }
    }
}

// Shot damage to a familiar is taken off the boss in the same frame, except in the frame a
// familiar is freed: that familiar is skipped, and its last damage never reaches the boss.
// The freed familiar stays where it was and its stream goes on from there. The boss falls
// only through her familiars.
TEST(SeasonFamiliarsAttack, FamiliarDamageIsPassedOnExceptInTheFrameAFamiliarIsFreed) {
    auto boss = FinalAt(1, 200);
    DriveWithShots(*boss, {{0, 500}, {2, 300}, {2, 200}});
    EXPECT_EQ(boss->familiars[0].hp, 99500);
    EXPECT_EQ(boss->familiars[2].hp, 99500);
    EXPECT_EQ(boss->familiars[2].damageTaken, 500);
    EXPECT_EQ(boss->hp, 99000);
    EXPECT_EQ(Plays(boss->hitSound) + Plays(boss->finalHitSound), 0);

    DriveWithShots(*boss, {});
    EXPECT_EQ(boss->hp, 99000);

    boss->familiars[1].hp = 200;
    DriveWithShots(*boss, {{1, 500}, {3, 40}});  // t = 202
    const Familiar& summer = boss->familiars[1];
    EXPECT_EQ(summer.state, 0);
    EXPECT_EQ(summer.hp, -300);
    EXPECT_EQ(boss->hp, 99000 - 40);
    const float stoppedX = summer.x, stoppedY = summer.y;
    while (boss->timer < 240) DriveWithShots(*boss, {});
    EXPECT_EQ(boss->hp, 99000 - 40);
    EXPECT_EQ(summer.x, stoppedX);
    EXPECT_EQ(summer.y, stoppedY);
    DriveWithShots(*boss, {});  // t = 240: summer's volley (every 120 on Normal) from where she stopped
    int drops = 0;
    for (const Bullet& b : boss->bullets) {
        if (!b.IsLive() || b.tag != 20) continue;
        ++drops;
        EXPECT_NEAR(std::hypot(b.x - stoppedX, b.y - stoppedY), 1.5, 1e-4);
    }
    EXPECT_EQ(drops, 8);

    boss->hp = 400;
    DriveWithShots(*boss, {{0, 500}});
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(boss->phase, BossPhase::Defeated);
}

// Hard, t = 360, when spring, summer and autumn all fire: what each stream adds at each
// level, the level taken from the hit points (2/3 is 66666, 1/3 is 33333) or the seconds
// left (below 90, below 60).
TEST(SeasonFamiliarsAttack, EachStreamHardensAtLevelsTwoAndThree) {
    struct Case {
        int hp, timeLeft;
        std::map<int, int> tags;
    };
    const std::map<int, int> level1{{10, 6}, {20, 12}, {0, 6}};
    const std::map<int, int> level2{{10, 6}, {11, 6}, {20, 12}, {21, 1}, {0, 7}};
    const std::map<int, int> level3{{10, 6}, {11, 6}, {12, 6}, {20, 12}, {21, 1}, {22, 12}, {30, 8}};
    const Case cases[] = {
        {100000, 120, level1}, {66667, 90, level1},  {66666, 120, level2}, {100000, 89, level2},
        {33334, 60, level2},   {33333, 120, level3}, {100000, 59, level3},
    };
    for (const Case& c : cases) {
        auto boss = FinalAt(2, 360);
        boss->hp = c.hp;
        boss->timeLeft = c.timeLeft;
        Drive(*boss);
        EXPECT_EQ(CountByTag(*boss), c.tags) << "hp " << c.hp << " timeLeft " << c.timeLeft;
        EXPECT_EQ(Plays(boss->shotSound1), 2);  // spring and autumn
        EXPECT_EQ(Plays(boss->shotSound2), 1);  // summer
    }
}

// Spring on Hard at level 3, from where spring stood before this frame's step round the
// ellipse: inner drops 15 out, the outer ring 30 out between them, and a barrier bullet tossed
// from 30 to the right (its draws vx then vy), which falls already in its first frame.
TEST(SeasonFamiliarsAttack, SpringRingsHangAroundTheFamiliarAndLevel3TossesBarriers) {
    auto boss = FinalAt(2, 150);
    boss->hp = 33333;
    const float fx = boss->familiars[0].x, fy = boss->familiars[0].y;
    rec::QueueRandom(10000);  // base 1.0
    const int toss[6][2] = {{0, 0}, {400, 300}, {200, 150}, {100, 0}, {300, 300}, {250, 120}};
    for (auto& d : toss)
        for (int r : d) rec::QueueRandom(r);
    Drive(*boss);
    std::vector<int> draws{62831};
    for (int k = 0; k < 6; ++k) draws.insert(draws.end(), {400, 300});
    EXPECT_EQ(RandomMaxima(), draws);
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    ASSERT_EQ(LiveBullets(*boss), 18);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const float a = RingAt(k, 6) + 1.0f;
        const Bullet& inner = boss->bullets[3 * k];
        EXPECT_EQ((std::vector<int>{inner.kind, inner.colour, inner.graceFrames, inner.tag}),
                  (std::vector<int>{15, 2, 100, 10}));
        EXPECT_EQ(inner.angle, a);
        EXPECT_EQ(inner.speed, 0.0f);
        EXPECT_NEAR(inner.x, fx + 15.0 * std::cos(a), 1e-4);
        EXPECT_NEAR(inner.y, fy + 15.0 * std::sin(a), 1e-4);

        const float b = RingAt(k, 6) + fm::kPi / 6.0f + 1.0f;
        const Bullet& outer = boss->bullets[3 * k + 1];
        EXPECT_EQ((std::vector<int>{outer.kind, outer.colour, outer.graceFrames, outer.tag}),
                  (std::vector<int>{15, 2, 100, 11}));
        EXPECT_EQ(outer.angle, b);
        EXPECT_NEAR(outer.x, fx + 30.0 * std::cos(b), 1e-4);
        EXPECT_NEAR(outer.y, fy + 30.0 * std::sin(b), 1e-4);

        const float vx = static_cast<float>(toss[k][0]) / 100.0f - 2.0f;
        const float vy = -static_cast<float>(toss[k][1]) / 100.0f - 3.0f + 0.04f;
        const Bullet& thrown = boss->bullets[3 * k + 2];
        EXPECT_EQ((std::vector<int>{thrown.kind, thrown.colour, thrown.graceFrames, thrown.tag}),
                  (std::vector<int>{1, 2, 180, 12}));
        EXPECT_EQ(thrown.vx, vx);
        EXPECT_EQ(thrown.vy, vy);
        EXPECT_EQ(thrown.angle, fm::Atan2(vy, vx));
        EXPECT_EQ(thrown.x, fx + 30.0f + vx);
        EXPECT_EQ(thrown.y, fy + vy);
    }
}

// Summer on Easy at level 3 (t = 150, no other stream): a ring of four drops at 1.5, the
// great ball, and a second ring on the same base.
TEST(SeasonFamiliarsAttack, SummerRingBallAndSecondRing) {
    auto boss = FinalAt(0, 150);
    boss->hp = 33333;
    const float fx = boss->familiars[1].x, fy = boss->familiars[1].y;
    rec::QueueRandom(5000);  // base 0.5
    Drive(*boss);
    EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831}));
    EXPECT_EQ(Plays(boss->shotSound2), 1);
    ASSERT_EQ(LiveBullets(*boss), 9);
    for (int i = 0; i < 9; ++i) {
        const Bullet& b = boss->bullets[i];
        SCOPED_TRACE(i);
        if (i == 4) {
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag}), (std::vector<int>{11, 3, 0, 21}));
            EXPECT_EQ((std::vector<float>{b.x, b.y, b.speed, b.angle}), (std::vector<float>{fx, fy, 0.0f, 0.0f}));
            continue;
        }
        const int k = i < 4 ? i : i - 5;
        const float a = RingAt(k, 4) + 0.5f;
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag}),
                  (std::vector<int>{9, 4, 300, i < 4 ? 20 : 22}));
        EXPECT_EQ(b.angle, a);
        EXPECT_EQ(b.speed, 1.5f);
        EXPECT_NEAR(b.x, fx + 1.5 * std::cos(a), 1e-4);
        EXPECT_NEAR(b.y, fy + 1.5 * std::sin(a), 1e-4);
    }
}

// Autumn on Hard (period 180): the volleys turn by +t/31 during the first period of every
// two and by -t/31 during the second, with the phase drawn at the period's first volley and
// kept for its twelve volleys; each charm draws its colour.
TEST(SeasonFamiliarsAttack, AutumnVolleysTurnOneWayThenTheOther) {
    for (int first : {360, 540}) {
        SCOPED_TRACE(first);
        auto boss = FinalAt(2, first);
        for (int r : {0, 0, 12345}) rec::QueueRandom(r);  // spring base, summer base, phase
        for (int k = 0; k < 6; ++k) rec::QueueRandom(k);
        Drive(*boss);
        for (int t : {first, first + 10}) {
            if (t != first) {
                for (int k = 0; k < 6; ++k) rec::QueueRandom(7 - k);
                rec::ClearCalls();
                boss->timer = t;
                Drive(*boss);
                EXPECT_EQ(RandomMaxima(), std::vector<int>(6, 7));  // autumn alone
            }
            const float s = static_cast<float>(first == 360 ? t : -t);
            std::vector<const Bullet*> charms;
            for (const Bullet& b : boss->bullets)
                if (b.IsLive() && b.kind == 13 && b.age == 1) charms.push_back(&b);
            ASSERT_EQ(charms.size(), 6u) << t;
            for (int k = 0; k < 6; ++k) {
                const Bullet& b = *charms[k];
                SCOPED_TRACE(testing::Message() << "t " << t << " charm " << k);
                EXPECT_EQ(b.angle, s / 31.0f + RingAt(k, 6) + 1.2345f);
                EXPECT_EQ((std::vector<int>{b.colour, b.graceFrames, b.tag}),
                          (std::vector<int>{t == first ? k : 7 - k, 0, 0}));
                EXPECT_EQ(b.speed, 5.0f);
            }
        }
    }
}

// The first beam at t = 600 from the winter familiar, aimed where the ship stands then; it
// follows winter round the ellipse and pivots about that point. Its half-width and hit scale
// over its life L with the full opening W (150, or 200 at level 2): 5 until 60, opening to
// W + 5 at 180, hurting from 90, narrowing from W over its last 60 frames, harmless for its
// last 20, gone at L.
TEST(SeasonFamiliarsAttack, TheWinterBeamOpensHurtsNarrowsAndGoes) {
    struct Check {
        int age;
        float halfWidth, hitScale;
    };
    struct Case {
        int difficulty, hp, life;
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {1,
         100000,
         420,
         {{0, 5.0f, 0.0f},
          {59, 5.0f, 0.0f},
          {60, 5.0f, 0.0f},
          {61, 6.25f, 0.0f},
          {89, 41.25f, 0.0f},
          {90, 42.5f, 0.6f},
          {180, 155.0f, 0.6f},
          {359, 155.0f, 0.6f},
          {360, 150.0f, 0.6f},
          {399, 52.5f, 0.6f},
          {400, 50.0f, 0.0f},
          {419, 2.5f, 0.0f}}},
        {2,
         66666,
         540,
         {{61, 6.66666651f, 0.0f},
          {89, 53.3333321f, 0.0f},
          {90, 55.0f, 0.6f},
          {180, 205.0f, 0.6f},
          {479, 205.0f, 0.6f},
          {480, 200.0f, 0.6f},
          {519, 70.0f, 0.6f},
          {520, 66.6666641f, 0.0f},
          {539, 3.33333325f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        auto boss = FinalAt(c.difficulty, 600);
        boss->hp = c.hp;
        const float winterX = boss->familiars[3].x, winterY = boss->familiars[3].y;
        Drive(*boss);
        EXPECT_EQ(Plays(boss->laserSound), 1);
        ASSERT_EQ(boss->lasers[0].state, 1);
        const Laser& l = boss->lasers[0];
        EXPECT_EQ((std::vector<int>{l.imageSet, l.colour, l.age}), (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(l.startAngle, fm::Atan2(kPlayerY - winterY, kPlayerX - winterX));
        EXPECT_EQ(l.length, 1200.0f);
        size_t next = 0;
        for (int age = 0; age <= c.life; ++age) {
            if (age > 0) {
                rec::ClearCalls();
                Drive(*boss);
            }
            if (age == c.life) {
                EXPECT_EQ(l.state, 0);
                break;
            }
            ASSERT_EQ(l.state, 1) << age;
            if (age == 200) {
                const Familiar& winter = boss->familiars[3];
                EXPECT_EQ(l.rootX, winter.x);
                EXPECT_EQ(l.rootY, winter.y);
                EXPECT_EQ(l.angle, fm::Atan2(kPlayerY - winter.y, kPlayerX - winter.x));
            }
            if (next < c.checks.size() && c.checks[next].age == age) {
                EXPECT_EQ(l.halfWidth, c.checks[next].halfWidth) << age;
                EXPECT_EQ(l.hitScale, c.checks[next].hitScale) << age;
                ++next;
            }
        }
        EXPECT_EQ(next, c.checks.size());
    }
}

TEST(SeasonFamiliarsAttack, AFullLaserPoolMeansNoBeamButTheSoundStillPlays) {
    auto boss = FinalAt(1, 600);
    for (int i = 0; i < Boss::kLaserCount; ++i) boss->PlaceLaser({.halfWidth = 1.0f, .length = 10.0f});
    Drive(*boss);
    EXPECT_EQ(Plays(boss->laserSound), 1);
    EXPECT_EQ(boss->FindFreeLaser(), -1);
}

// Damage passed on in this frame's step round the ellipse takes the boss from 33334 to
// 33333: spring has already fired at level 2 (no tossed barriers) and autumn seven charms,
// but the beam's stars, later in the same frame, come at level 3. Hard, t = 1830.
TEST(SeasonFamiliarsAttack, DamagePassedOnSwitchesOnLevel3ForTheStarsInTheSameFrame) {
    auto boss = FinalAt(2, 1830);
    boss->hp = 33334;
    boss->timeLeft = 100;
    boss->PlaceLaser({.halfWidth = 5.0f, .length = 1200.0f});
    Laser& beam = boss->lasers[0];
    beam.age = 150;
    beam.sweepFrames = 0.0f;  // as it would be by now: the attack's angle stands
    rec::QueueRandom(0);      // spring base
    for (int k = 0; k < 7; ++k) rec::QueueRandom(k);
    const int stars[6][2] = {{0, 0}, {62831, 1}, {31415, 2}, {10000, 0}, {50000, 1}, {20000, 2}};
    for (auto& s : stars)
        for (int r : s) rec::QueueRandom(r);
    DriveWithShots(*boss, {{0, 1}});
    EXPECT_EQ(boss->hp, 33333);

    std::vector<int> draws{62831, 7, 7, 7, 7, 7, 7, 7};
    for (int k = 0; k < 6; ++k) draws.insert(draws.end(), {62831, 2});
    EXPECT_EQ(RandomMaxima(), draws);
    EXPECT_EQ(CountByTag(*boss), (std::map<int, int>{{10, 6}, {11, 6}, {0, 7}, {40, 6}}));

    const Familiar& winter = boss->familiars[3];
    EXPECT_EQ(beam.rootX, winter.x);
    EXPECT_EQ(beam.rootY, winter.y);
    int k = 0;
    for (const Bullet& b : boss->bullets) {
        if (!b.IsLive() || b.tag != 40) continue;
        SCOPED_TRACE(k);
        const float a = beam.angle + static_cast<float>(stars[k][0]) / 6.0f / 10000.0f - fm::kPi / 6.0f;
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames}),
                  (std::vector<int>{14, stars[k][1] != 0 ? 7 : 0, 0}));
        EXPECT_EQ(b.vx, 4.0f * fm::Cos(a));
        EXPECT_EQ(b.vy, 4.0f * fm::Sin(a));
        EXPECT_EQ(b.angle, a + 0.10471976f);  // spun once already in this frame's script pass
        EXPECT_EQ(b.x, winter.x + b.vx);
        EXPECT_EQ(b.y, winter.y + b.vy);
        ++k;
    }
    EXPECT_EQ(k, 6);
}

// Scripts by tag and the age before this frame's motion, the ship at (336, 540).
TEST(SeasonFamiliarsAttack, BulletScriptsByTagAndAge) {
    struct Case {
        int tag, age;
        float speed, angle, vx, vy;
        float wantSpeed, wantAngle, wantVy;
    };
    const float aimed = fm::Atan2(kPlayerY - 100.0f, kPlayerX - 100.0f);
    const Case cases[] = {
        {10, 179, 0.0f, 1.0f, 0, 0, 0.0f, 1.0f, 0},
        {10, 180, 0.0f, 1.0f, 0, 0, 0.13f, 1.0f, 0},
        {10, 209, 3.77f, 1.0f, 0, 0, 3.9f, 1.0f, 0},
        {10, 210, 3.9f, 1.0f, 0, 0, 3.9f, 1.0f, 0},
        {11, 180, 0.0f, 1.0f, 0, 0, 0.09f, 1.0f, 0},
        {11, 209, 2.61f, 1.0f, 0, 0, 2.7f, 1.0f, 0},
        {11, 210, 2.7f, 1.0f, 0, 0, 2.7f, 1.0f, 0},
        {12, 240, 0.0f, 0.0f, 1.0f, -2.0f, 0.0f, fm::Atan2(-1.96f, 1.0f), -1.96f},
        {12, 241, 0.0f, 0.0f, 1.0f, 1.5f, 0.0f, fm::Atan2(1.5f, 1.0f), 1.5f},
        {20, 89, 1.5f, 1.0f, 0, 0, 1.5f, 1.0f, 0},
        {20, 90, 1.5f, 1.0f, 0, 0, 0.0f, 1.0f, 0},
        {20, 180, 0.0f, 1.0f, 0, 0, 2.0f, aimed, 0},
        {20, 181, 2.0f, 1.0f, 0, 0, 2.0f, 1.0f, 0},
        {21, 179, 0.0f, 0.0f, 0, 0, 0.0f, 0.0f, 0},
        {21, 180, 0.0f, 0.0f, 0, 0, 2.0f, aimed, 0},
        {22, 90, 1.5f, 1.0f, 0, 0, 0.0f, 1.0f, 0},
        {22, 180, 0.0f, 1.0f, 0, 0, 0.15f, 1.0f + fm::kPi, 0},
        {22, 209, 4.35f, 1.0f, 0, 0, 4.5f, 1.0f, 0},
        {22, 210, 4.5f, 1.0f, 0, 0, 4.5f, 1.0f, 0},
        {30, 29, 5.0f, 1.0f, 0, 0, 5.0f, 1.0f, 0},
        {30, 30, 5.0f, 1.0f, 0, 0, 5.0f, 1.007f, 0},
        {31, 30, 5.0f, 1.0f, 0, 0, 5.0f, 0.993f, 0},
        {0, 30, 5.0f, 1.0f, 0, 0, 5.0f, 1.0f, 0},
        {40, 0, 0.0f, 1.0f, 0, 0, 0.0f, 1.10471976f, 0},
    };
    auto boss = FinalAt(1, 1);
    for (const Case& c : cases) {
        const int i = boss->SpawnBullet({.x = 100.0f,
                                         .y = 100.0f,
                                         .vx = c.vx,
                                         .vy = c.vy,
                                         .angle = c.angle,
                                         .speed = c.speed,
                                         .kind = 1,
                                         .graceFrames = 1000,
                                         .tag = c.tag});
        boss->bullets[i].age = c.age;
    }
    Drive(*boss);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Bullet& b = boss->bullets[i];
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " age " << c.age);
        EXPECT_FLOAT_EQ(b.speed, c.wantSpeed);
        EXPECT_FLOAT_EQ(b.angle, c.wantAngle);
        EXPECT_FLOAT_EQ(b.vy, c.wantVy);
    }
}

// Tossed straight up at 6 a frame from y 150, a level-3 barrier climbs to y -297 (450 above
// its start) and is back below y -50 at age 263, long past its 180 frames of grace: nothing
// removes a bullet above the field.
TEST(SeasonFamiliarsAttack, ATossedBarrierClimbsFarAboveTheFieldAndFallsBack) {
    auto boss = FinalAt(1, 5);
    boss->SpawnBullet({.x = 336.0f, .y = 150.0f, .vy = -6.0f, .kind = 1, .colour = 2, .graceFrames = 180, .tag = 12});
    Attack& attack = (*boss->attackTable)[kSlot];
    float peakY = 1e9f;
    int backAge = 0;
    for (int frame = 0; frame < 300 && backAge == 0; ++frame) {
        attack.Run(*boss, kPlayerX, kPlayerY);  // frame 5 over and over: no volleys
        const Bullet& b = boss->bullets[0];
        ASSERT_TRUE(b.IsLive()) << frame;
        if (b.y < peakY)
            peakY = b.y;
        else if (b.y > -50.0f)
            backAge = b.age;
    }
    EXPECT_FLOAT_EQ(peakY, -297.000427f);
    EXPECT_EQ(backAge, 263);
}

}  // namespace
