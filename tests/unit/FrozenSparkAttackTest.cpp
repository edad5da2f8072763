#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "BossTestSupport.h"
#include "attacks/FrozenSparkAttack.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"

namespace {

using namespace boss_test;  // the attack tests' shared steps (BossTestSupport.h)

const int kSlot = SlotOf<FrozenSparkAttack>();

FrozenSparkAttack& Attack(Boss& boss) { return static_cast<FrozenSparkAttack&>((*boss.attackTable)[kSlot]); }

struct Cycle {
    int difficulty, sparks, starsPerSpark, starsUntil;
};
const Cycle kCycles[] = {{0, 10, 2, 360}, {1, 12, 3, 360}, {2, 16, 4, 420}};

int DrivePlayer(Boss& boss, float px, float py, int bomb = 0) {
    return boss.Drive(px, py, nullptr, 0, bomb != 0, false);
}

int Count(const std::vector<int>& values, int v) {
    int n = 0;
    for (int x : values) n += x == v;
    return n;
}

int CountState(const Boss& boss, BulletState state) {
    int n = 0;
    for (const Bullet& b : boss.bullets) n += b.state == state;
    return n;
}

std::vector<int> LiveLasers(const Boss& boss) {
    std::vector<int> live;
    for (int i = 0; i < Boss::kLaserCount; ++i)
        if (boss.lasers[i].state > 0) live.push_back(i);
    return live;
}

// The ring's angles are (2 pi / N) i + base, in that float order.
float SparkAngle(int i, int n, float base) { return 6.2831855f / static_cast<float>(n) * static_cast<float>(i) + base; }

TEST(FrozenSparkAttack, RingOfSturdySparksAtTheStartOfACycle) {
    for (const Cycle& c : kCycles) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        rec::QueueRandom(10000);  // base 1 radian
        Drive(*boss);
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        EXPECT_EQ(RandomMaxima(), (std::vector<int>{62831}));
        EXPECT_EQ(Plays(boss->shotSound2), 1);
        EXPECT_EQ(Plays(boss->shotSound1) + Plays(boss->laserSound), 0);
        EXPECT_EQ((std::vector<int>{boss->timeLeft, boss->hp, boss->maxHp, boss->exitMode, boss->moveMode,
                                    boss->spellTexture}),
                  (std::vector<int>{45, 50000, 50000, 3, 1, 3}));
        EXPECT_EQ(boss->FindFreeBullet(), c.sparks);
        for (int e = 0; e < FrozenSparkAttack::kAnchors; ++e)
            EXPECT_EQ(Attack(*boss).Anchor(e), e < c.sparks ? e : -1) << e;
        for (int i = 0; i < c.sparks; ++i) {
            const Bullet& b = boss->bullets[i];
            const float angle = SparkAngle(i, c.sparks, 1.0f);
            SCOPED_TRACE(i);
            EXPECT_EQ(b.state, BulletState::Sturdy);
            EXPECT_EQ(b.angle, angle);
            EXPECT_EQ(b.speed, 7.0f);
            EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.grazeLeft, b.age}),
                      (std::vector<int>{5, 5, 600, 0, 1, 1}));
            EXPECT_EQ(b.x, 336.0f + (fm::Cos(angle) * 7.0f + 0.0f));
            EXPECT_EQ(b.y, 150.0f + (fm::Sin(angle) * 7.0f + 0.0f));
        }
    }
}

// The script by the age and place before this frame's motion: a spark freezes on or beyond
// the ship's frame, moves on at 2 px a frame from age 540 wherever it is; a star's picture
// turns by pi / 30 a frame.
TEST(FrozenSparkAttack, SparksFreezeOnTheEdgeAndMoveOnAt540StarsSpin) {
    struct Case {
        const char* what;
        BulletState state;
        float x, y;
        int age, tag;
        float speed, angle;
        float wantSpeed, wantAngle;
    };
    constexpr BulletState kSturdy = BulletState::Sturdy;
    constexpr BulletState kActive = BulletState::Active;
    const Case cases[] = {
        {"spark inside", kSturdy, 336, 360, 100, 0, 7, 1, 7, 1},
        {"spark on the left line", kSturdy, 46, 360, 100, 0, 7, 3, 0, 3},
        {"spark just inside left", kSturdy, 46.01f, 360, 100, 0, 7, 3, 7, 3},
        {"spark on the right line", kSturdy, 626, 360, 100, 0, 7, 0, 0, 0},
        {"spark just inside right", kSturdy, 625.99f, 360, 100, 0, 7, 0, 7, 0},
        {"spark on the top line", kSturdy, 336, 30, 100, 0, 7, -1.5f, 0, -1.5f},
        {"spark on the bottom line", kSturdy, 336, 690, 100, 0, 7, 1.5f, 0, 1.5f},
        {"spark just inside bottom", kSturdy, 336, 689.99f, 100, 0, 7, 1.5f, 7, 1.5f},
        {"spark 7 px past the line", kSturdy, 39, 360, 100, 0, 7, 3, 0, 3},
        {"frozen spark at 539", kSturdy, 40, 360, 539, 0, 0, 3, 0, 3},
        {"frozen spark at 540", kSturdy, 40, 360, 540, 0, 0, 3, 2, 3},
        {"flying spark at 540", kSturdy, 336, 360, 540, 0, 7, 3, 2, 3},
        {"star", kActive, 336, 360, 5, 1, 0, 1, 0, 1 + 0.10471976f},
        {"plain bullet", kActive, 336, 360, 5, 0, 0, 1, 0, 1},
    };
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 1);
    for (const Case& c : cases) {
        const int i = boss->SpawnBullet({.state = c.state,
                                         .x = c.x,
                                         .y = c.y,
                                         .vx = 0.5f,
                                         .angle = c.angle,
                                         .speed = c.speed,
                                         .kind = 5,
                                         .graceFrames = 600,
                                         .tag = c.tag});
        boss->bullets[i].age = c.age;
    }
    boss->timer = 1;  // nothing is thrown, fired or shed
    Attack(*boss).Run(*boss, 336.0f, 540.0f);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Bullet& b = boss->bullets[k];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(b.speed, c.wantSpeed);
        EXPECT_EQ(b.angle, c.wantAngle);
        EXPECT_EQ(b.x, c.x + (fm::Cos(b.angle) * b.speed + 0.5f));
        EXPECT_EQ(b.age, c.age + 1);
    }
}

// One cycle and the start of the next on each difficulty: rings at 0 and 600, beams at 120
// and 720, star volleys every 30 frames from 180 while below 360 (420 on Hard), m stars from
// each of the N sparks; the sparks stand frozen by 119, the beams thicken at 180 and are gone
// at 420, the sparks move on at 540, and the new ring lists only its own sparks.
TEST(FrozenSparkAttack, TheCycleOnEachDifficulty) {
    for (const Cycle& c : kCycles) {
        auto boss = NewBoss();
        StartAt(*boss, kSlot, c.difficulty);
        std::vector<int> rings, beams, stars;
        for (int t = 0; t <= 720; ++t) {
            rec::ClearCalls();
            Drive(*boss);
            SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " t " << t);
            const std::vector<int> maxima = RandomMaxima();
            if (Plays(boss->shotSound2) == 1) rings.push_back(t);
            if (Plays(boss->laserSound) == 1) beams.push_back(t);
            if (Plays(boss->shotSound1) == 1) {
                stars.push_back(t);
                EXPECT_EQ(Count(maxima, 62831), c.starsPerSpark * c.sparks);
                EXPECT_EQ(Count(maxima, 2), 2 * c.starsPerSpark * c.sparks);
            }
            if (t == 119) {
                for (int e = 0; e < c.sparks; ++e) {
                    const Bullet& s = boss->bullets[Attack(*boss).Anchor(e)];
                    SCOPED_TRACE(e);
                    EXPECT_EQ(s.speed, 0.0f);
                    const bool onEdge = s.x <= field::kShipMinX || s.x >= field::kShipMaxX || s.y <= field::kShipMinY ||
                                        s.y >= field::kShipMaxY;
                    EXPECT_TRUE(onEdge) << s.x << ", " << s.y;
                    EXPECT_TRUE(s.x > 39.0f && s.x < 633.0f && s.y > 23.0f && s.y < 697.0f) << s.x << ", " << s.y;
                }
            }
            if (t == 120 || t == 179) {
                EXPECT_EQ(LiveLasers(*boss).size(), static_cast<size_t>(c.sparks));
                EXPECT_EQ(boss->lasers[0].halfWidth, 1.0f);
                EXPECT_EQ(boss->lasers[0].hitScale, 0.0f);
            }
            if (t == 180 || t == 419) {
                EXPECT_EQ(LiveLasers(*boss).size(), static_cast<size_t>(c.sparks));
                EXPECT_EQ(boss->lasers[c.sparks - 1].halfWidth, 10.0f);
                EXPECT_EQ(boss->lasers[c.sparks - 1].hitScale, 0.5f);
            }
            if (t == 420) {
                EXPECT_TRUE(LiveLasers(*boss).empty());
            }
            if (t == 539 || t == 540) {
                const Bullet& s = boss->bullets[Attack(*boss).Anchor(0)];
                EXPECT_EQ(s.speed, t == 539 ? 0.0f : 2.0f);
            }
            if (t == 600) {
                for (int e = 0; e < c.sparks; ++e) {
                    const Bullet& s = boss->bullets[Attack(*boss).Anchor(e)];
                    EXPECT_EQ(s.state, BulletState::Sturdy) << e;
                    EXPECT_EQ(s.age, 1) << e;
                }
            }
        }
        std::vector<int> expectedStars;
        for (int p = 180; p < c.starsUntil; p += 30) expectedStars.push_back(p);
        EXPECT_EQ(rings, (std::vector<int>{0, 600})) << "difficulty " << c.difficulty;
        EXPECT_EQ(beams, (std::vector<int>{120, 720})) << "difficulty " << c.difficulty;
        EXPECT_EQ(stars, expectedStars) << "difficulty " << c.difficulty;
    }
}

// Normal, a ring thrown with base 0 and then the scene set by hand: spark 1's slot now holds
// a plain bullet, a sturdy bullet sits unlisted in slot 12, spark 0 has stopped mid-field.
std::unique_ptr<Boss> HandMadeScene() {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 1);
    rec::QueueRandom(0);
    Drive(*boss);
    boss->FreeBullet(1);
    EXPECT_EQ(boss->SpawnBullet({.x = 300.0f, .y = 300.0f, .kind = 2}), 1);
    EXPECT_EQ(boss->SpawnBullet({.state = BulletState::Sturdy, .x = 500.0f, .y = 500.0f, .kind = 5}), 12);
    boss->bullets[0].x = 250.0f;
    boss->bullets[0].y = 200.0f;
    boss->bullets[0].speed = 0.0f;
    rec::ClearCalls();
    return boss;
}

// Each listed sturdy spark fires a harmless beam from where it stands, aimed at the ship and
// 30 px longer than the distance to it; a laser sound once.
TEST(FrozenSparkAttack, WarningBeamsAreAimedPastTheShipFromListedSparks) {
    auto boss = HandMadeScene();
    std::vector<int> sparks = {0};
    for (int i = 2; i < 12; ++i) sparks.push_back(i);
    std::vector<LaserPoint> roots;
    for (int i : sparks) roots.push_back({boss->bullets[i].x, boss->bullets[i].y});
    boss->timer = 120;
    DrivePlayer(*boss, 200.0f, 600.0f);
    EXPECT_EQ(Plays(boss->laserSound), 1);
    ASSERT_EQ(LiveLasers(*boss).size(), sparks.size());
    for (size_t k = 0; k < sparks.size(); ++k) {
        const Laser& l = boss->lasers[k];
        const float dx = 200.0f - roots[k].x;
        const float dy = 600.0f - roots[k].y;
        const float angle = fm::Atan2(dy, dx);
        SCOPED_TRACE(sparks[k]);
        EXPECT_EQ(l.rootX, roots[k].x);
        EXPECT_EQ(l.rootY, roots[k].y);
        EXPECT_EQ(l.angle, angle);
        EXPECT_EQ(l.startAngle, angle);
        EXPECT_EQ(l.length, fm::Hypot(dx, dy) + 30.0f);
        EXPECT_EQ((std::vector<float>{l.halfWidth, l.hitScale, l.sweepAngle}), (std::vector<float>{1, 0, 0}));
        EXPECT_EQ((std::vector<int>{l.state, l.age, l.imageSet, l.colour}), (std::vector<int>{1, 1, 0, 0}));
        EXPECT_NEAR(l.rootX + l.length * std::cos(l.angle), 200.0 + 30.0 * std::cos(l.angle), 1e-3);
        EXPECT_NEAR(l.rootY + l.length * std::sin(l.angle), 600.0 + 30.0 * std::sin(l.angle), 1e-3);
    }
    EXPECT_FLOAT_EQ(boss->lasers[0].length, 403.112887f + 30.0f);  // from (250, 200)
}

// A beam from the top-left corner to the ship at (600, 680): the ship standing on it 80 % of
// the way along (beyond any star's reach) is safe until the beam is 60 frames old, hit from
// then on, and safe again once the beam is gone at age 300. The beam never turns after it.
TEST(FrozenSparkAttack, ABeamIsHarmlessUntilAgeSixtyAndGoneAtThreeHundred) {
    auto boss = HandMadeScene();
    for (int i = 2; i < 13; ++i) boss->FreeBullet(i);
    boss->bullets[0].x = 50.0f;
    boss->bullets[0].y = 40.0f;
    boss->timer = 120;
    DrivePlayer(*boss, 600.0f, 680.0f);
    ASSERT_EQ(LiveLasers(*boss), (std::vector<int>{0}));
    const float angle = boss->lasers[0].angle;
    std::vector<int> hitFrames;
    for (int p = 121; p <= 450; ++p) {
        if (DrivePlayer(*boss, 490.0f, 552.0f) == 1) hitFrames.push_back(p);
        if (p <= 419) {
            EXPECT_EQ(boss->lasers[0].angle, angle) << p;
        }
        if (p == 179) {
            EXPECT_EQ(boss->lasers[0].hitScale, 0.0f);
        }
    }
    ASSERT_FALSE(hitFrames.empty());
    EXPECT_EQ(hitFrames.front(), 180);
    EXPECT_EQ(hitFrames.back(), 419);
    EXPECT_EQ(hitFrames.size(), 240u);
    EXPECT_EQ(boss->lasers[0].state, 0);
}

// Stars come only from listed sparks that are still sturdy: m each, drawn angle, kind, colour.
TEST(FrozenSparkAttack, StarsShedOnlyFromListedSturdySparks) {
    auto boss = HandMadeScene();
    boss->bullets[2].x = 500.0f;
    boss->bullets[2].y = 300.0f;
    boss->bullets[2].speed = 0.0f;
    for (int i = 3; i < 12; ++i) boss->FreeBullet(i);  // their entries stay, their slots hold no spark
    struct Star {
        int angleDraw, kindDraw, colourDraw;
        int kind, colour;
        float fromX, fromY;
    };
    const Star stars[] = {
        {10000, 0, 0, 2, 0, 250, 200}, {20000, 1, 2, 14, 7, 250, 200}, {30000, 2, 1, 14, 7, 250, 200},
        {40000, 0, 1, 2, 7, 500, 300}, {50000, 1, 0, 14, 0, 500, 300}, {62831, 2, 2, 14, 7, 500, 300},
    };
    for (const Star& s : stars)
        for (int r : {s.angleDraw, s.kindDraw, s.colourDraw}) rec::QueueRandom(r);
    boss->timer = 180;
    Drive(*boss);
    EXPECT_EQ(Plays(boss->shotSound1), 1);
    std::vector<int> draws;
    for (int k = 0; k < 6; ++k) draws.insert(draws.end(), {62831, 2, 2});
    EXPECT_EQ(RandomMaxima(), draws);
    EXPECT_EQ(boss->FindFreeBullet(), 9);
    for (int k = 0; k < 6; ++k) {
        const Star& s = stars[k];
        const Bullet& b = boss->bullets[3 + k];
        const float drawn = static_cast<float>(s.angleDraw) / 10000.0f;
        const float vx = 1.5f * fm::Cos(drawn);
        const float vy = 1.5f * fm::Sin(drawn);
        SCOPED_TRACE(k);
        EXPECT_EQ(b.state, BulletState::Active);
        EXPECT_EQ(b.vx, vx);
        EXPECT_EQ(b.vy, vy);
        EXPECT_EQ(b.speed, 0.0f);
        EXPECT_EQ(b.angle, drawn + 0.10471976f);  // spun once in its first frame
        EXPECT_EQ((std::vector<int>{b.kind, b.colour, b.graceFrames, b.tag, b.age}),
                  (std::vector<int>{s.kind, s.colour, 0, 1, 1}));
        EXPECT_EQ(b.x, s.fromX + (fm::Cos(b.angle) * 0.0f + vx));
        EXPECT_EQ(b.y, s.fromY + (fm::Sin(b.angle) * 0.0f + vy));
    }
}

// A bomb clears the stars but neither the sparks nor the beams, and the sparks go on shedding.
TEST(FrozenSparkAttack, ABombClearsStarsButNotSparksOrBeams) {
    auto boss = NewBoss();
    StartAt(*boss, kSlot, 1);
    for (int t = 0; t <= 200; ++t) Drive(*boss);
    EXPECT_EQ(CountState(*boss, BulletState::Active), 36);  // 3 stars from each of 12 sparks at 180
    DrivePlayer(*boss, 336.0f, 540.0f, 1);
    EXPECT_EQ(CountState(*boss, BulletState::Active), 0);
    EXPECT_EQ(CountState(*boss, BulletState::Sturdy), 12);
    EXPECT_EQ(LiveLasers(*boss).size(), 12u);
    for (int t = 202; t <= 210; ++t) Drive(*boss);
    EXPECT_EQ(CountState(*boss, BulletState::Active), 36);
}

}  // namespace
