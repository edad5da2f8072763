/*
 * Steps a Boss one frame at a time and checks the battle's timer, phases, health, sounds and
 * movement against exact values. StartBattle puts the timer at -180, and Drive then carries it
 * through the pause to the attack, which first runs on the frame entered with timer 0. Sounds and
 * draws are read back from the recorded calls, so a test clears that record just before the frames
 * it measures. The MoveTo and Wander tests skip the battle and step the boss with UpdateBoss
 * instead.
 */
#include <gtest/gtest.h>

#include "BossTestSupport.h"
#include "engine/FloatMath.h"

namespace {

using boss_test::Drive;
using boss_test::DriveToFirstFrameOf;
using boss_test::NewBoss;
using boss_test::Plays;

TEST(BossDriver, StartBattleClearsTheLastBattle) {
    auto boss = NewBoss();
    // The values set here differ from those expected after StartBattle, so a field left over from
    // the last battle would show. The bullet takes slot 0, which is why FindFreeBullet returning 0
    // later proves that the slot was given back.
    boss->SpawnBullet({.x = 1});
    boss->lasers[99].state = 1;
    boss->familiars[9].state = 12;
    boss->phase = BossPhase::Clearing;
    boss->timer = 300;
    boss->costume = 4;
    boss->attackIndex = 10;
    boss->grazeCount = 77;
    boss->moveFrames = 5;
    boss->moveMode = kMoveStill;
    boss->hp = boss->maxHp = 100;
    boss->StartBattle(2);
    EXPECT_EQ(boss->x, 336.0f);
    EXPECT_EQ(boss->y, -300.0f);
    EXPECT_EQ(boss->moveSpeed, 0.0f);
    EXPECT_EQ((std::vector<int>{boss->moveFrames, boss->timer, boss->timeLeft, boss->hp, boss->maxHp, boss->costume,
                                boss->attackIndex, boss->moveMode, boss->grazeCount, boss->exitMode, boss->difficulty,
                                boss->exitSignal, boss->spellTexture}),
              (std::vector<int>{0, -180, -99, 0, 0, 0, 0, 1, 0, 100, 2, -1, -1}));
    EXPECT_EQ(boss->phase, BossPhase::Interval);
    EXPECT_EQ(boss->FindFreeBullet(), 0);
    EXPECT_EQ(boss->bullets[0].grazeLeft, 0);
    EXPECT_EQ(boss->lasers[99].state, 0);
    EXPECT_EQ(boss->familiars[9].state, 0);
}

TEST(BossDriver, BattleStartWaitsForTheTalkThenFliesInAndStartsAtZero) {
    auto boss = NewBoss();
    boss->StartBattle(1);
    EXPECT_EQ(boss->exitSignal, -1);
    EXPECT_EQ(boss->spellTexture, -1);
    // Talking holds the timer at -180 however many frames pass, but the frames are not wholly
    // idle: exitSignal goes from -1 to 0.
    for (int f = 0; f < 50; ++f) Drive(*boss, 0, 1);
    EXPECT_EQ(boss->timer, -180);
    EXPECT_EQ(boss->x, 336.0f);
    EXPECT_EQ(boss->y, -300.0f);
    EXPECT_EQ(boss->exitSignal, 0);
    EXPECT_EQ(boss->hp, 0);

    for (int f = 0; f < 60; ++f) Drive(*boss);  // to timer -120: the fly-in is set, not yet applied
    EXPECT_EQ(boss->timer, -120);
    EXPECT_EQ(boss->exitMode, 0);
    EXPECT_EQ(boss->moveFrames, 60);
    EXPECT_EQ(boss->y, -300.0f);
    // The fly-in covers 450 px in 60 frames, 7.5 px a frame: -300 becomes -292.5 after one step,
    // 142.5 after 59 and 150 after 60. It ends at timer -60, so the boss then waits at home for
    // another 60 frames.
    Drive(*boss);
    EXPECT_EQ(boss->y, -292.5f);
    for (int f = 0; f < 58; ++f) Drive(*boss);
    EXPECT_EQ(boss->timer, -61);
    EXPECT_EQ(boss->y, 142.5f);
    Drive(*boss);
    EXPECT_EQ(boss->timer, -60);
    EXPECT_EQ(boss->x, 336.0f);
    EXPECT_EQ(boss->y, 150.0f);
    EXPECT_EQ(boss->moveFrames, 0);

    for (int f = 0; f < 60; ++f) Drive(*boss);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(boss->phase, BossPhase::Interval);  // the attack has not run yet
    // The frame entered with timer 0 sets the phase, health and time limit, and leaves the timer
    // at 1. Whatever is read at timer 0 before this call still belongs to the interval.
    Drive(*boss);
    EXPECT_EQ(boss->phase, BossPhase::Fight);
    EXPECT_EQ(boss->timer, 1);
    EXPECT_EQ(boss->hp, 27500);
    EXPECT_EQ(boss->maxHp, 27500);
    EXPECT_EQ(boss->timeLeft, 30);
    EXPECT_EQ(boss->exitMode, 2);
    EXPECT_EQ(boss->moveMode, 2);
    EXPECT_EQ(boss->y, 150.0f);
}

TEST(BossDriver, TimeOutAtTimer1799AfterSixCountdownSounds) {
    auto boss = NewBoss();
    boss->StartBattle(0);
    DriveToFirstFrameOf(*boss, 0);
    std::vector<std::pair<int, int>> countdowns;  // (timer, timeLeft) when the sound played
    // Stops at 1798 because the next frame ends the attack and replaces the timer with -240; the
    // entry for 1799 therefore has to be added by hand below. timeLeft drops by one every 60
    // frames, so the first sound comes at 30 - (1499 + 1) / 60 = 5.
    while (boss->timer < 1798) {
        rec::ClearCalls();
        Drive(*boss);
        if (Plays(boss->countdownSound) > 0) countdowns.push_back({boss->timer, boss->timeLeft});
    }
    EXPECT_EQ(boss->timeLeft, 1);
    EXPECT_EQ(boss->hp, 27500);
    rec::ClearCalls();
    Drive(*boss);  // the timer reaches 1799
    EXPECT_EQ(Plays(boss->countdownSound), 1);
    countdowns.push_back({1799, boss->timeLeft});
    const std::vector<std::pair<int, int>> expected = {{1499, 5}, {1559, 4}, {1619, 3},
                                                       {1679, 2}, {1739, 1}, {1799, 0}};
    EXPECT_EQ(countdowns, expected);
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(boss->phase, BossPhase::Interval);
    EXPECT_EQ(boss->attackIndex, 1);
    EXPECT_EQ(boss->timer, -240);
    EXPECT_EQ(boss->exitSignal, 1);
}

struct HitCase {
    int hpAfter;
    bool finalSound;
};

TEST(BossDriver, HitSoundAtATenthAndAboveFinalHitSoundBelow) {
    for (HitCase c : {HitCase{2750, false}, HitCase{2749, true}, HitCase{27499, false}, HitCase{1, true}}) {
        auto boss = NewBoss();
        boss->StartBattle(0);
        DriveToFirstFrameOf(*boss, 0);
        rec::ClearCalls();
        // A single blow takes the full 27500 down to the wanted value. A tenth of that is 2750,
        // which still gives the normal sound, while 2749 gives the final one, and the two are not
        // played together.
        Drive(*boss, 27500 - c.hpAfter);
        EXPECT_EQ(boss->hp, c.hpAfter);
        EXPECT_EQ(Plays(boss->finalHitSound), c.finalSound ? 1 : 0) << c.hpAfter;
        EXPECT_EQ(Plays(boss->hitSound), c.finalSound ? 0 : 1) << c.hpAfter;
    }
}

TEST(BossDriver, NoDamageOrNegativeDamagePlaysNoSound) {
    auto boss = NewBoss();
    boss->StartBattle(0);
    DriveToFirstFrameOf(*boss, 0);
    rec::ClearCalls();
    Drive(*boss, 0);
    // The negative value is still subtracted, so 27500 becomes 27505; it is the sound that depends
    // on damage being above zero.
    Drive(*boss, -5);
    EXPECT_EQ(Plays(boss->hitSound) + Plays(boss->finalHitSound), 0);
    EXPECT_EQ(boss->hp, 27505);
}

// Beaten in its first second, an attack still gives the full pause before the next one.
TEST(BossDriver, DefeatEndsTheAttackAtOnceAndKeepsTheFullPause) {
    auto boss = NewBoss();
    boss->StartBattle(0);
    DriveToFirstFrameOf(*boss, 0);
    boss->SpawnBullet({.x = 10, .y = 10});
    boss->lasers[3].state = 1;
    boss->familiars[2].state = 11;
    rec::ClearCalls();
    // This is more than the 27500 left, so the 0 below shows that health stops there. The same
    // frame empties the field, moves on to attack 1 and sets the timer to -240.
    Drive(*boss, 30000);
    EXPECT_EQ(Plays(boss->finalHitSound), 1);
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(boss->attackIndex, 1);
    EXPECT_EQ(boss->exitSignal, 1);
    EXPECT_EQ(boss->timer, -240);
    EXPECT_EQ(boss->FindFreeBullet(), 0);
    EXPECT_EQ(boss->lasers[3].state, 0);
    EXPECT_EQ(boss->familiars[2].state, 0);
    // Home is x 336, not left of it: the boss leaves to the right.
    EXPECT_EQ(boss->moveAngle, fm::Atan2(-350.0f, 436.0f));
    Drive(*boss);
    EXPECT_EQ(boss->exitSignal, 0);
    // Starts at 1 for the Drive just above. The timer needs 240 frames to climb from -240 to 0,
    // and the phase changes in the frame after that, hence 241.
    int frames = 1;
    while (boss->phase == BossPhase::Interval) {
        Drive(*boss);
        ++frames;
    }
    EXPECT_EQ(frames, 241);
    EXPECT_EQ(boss->maxHp, 20000);
}

TEST(BossDriver, TheBossLeavesToTheNearerSide) {
    // The exits at -100 and 772 are both 436 px from 336, so the centre is a tie, which goes
    // right; 335.9 is already enough to go left.
    for (float x : {335.9f, 336.0f}) {
        auto boss = NewBoss();
        boss->StartBattle(0);
        DriveToFirstFrameOf(*boss, 0);
        // Written after the attack's first frame, because the fly-in before it brings the boss to
        // 336.
        boss->x = x;
        Drive(*boss, 30000);
        float tx = x < 336.0f ? -100.0f : 772.0f;
        EXPECT_EQ(boss->moveAngle, fm::Atan2(-200.0f - 150.0f, tx - x)) << x;
        EXPECT_EQ(boss->moveFrames, 60);
    }
}

TEST(BossDriver, MoveToSetsAStraightMoveOfTheGivenFrames) {
    auto boss = NewBoss();
    boss->x = 100;
    boss->y = 100;
    boss->moveMode = kMoveFree;
    // The move is 30 across and 40 down, 50 px in all, so ten frames need 5 px each. Twelve
    // updates follow, two more than the move lasts, to show that the boss stops on the target.
    boss->MoveTo(130, 140, 10);
    EXPECT_EQ(boss->moveFrames, 10);
    EXPECT_EQ(boss->moveSpeed, 5.0f);
    EXPECT_EQ(boss->moveAngle, fm::Atan2(40.0f, 30.0f));
    for (int f = 0; f < 12; ++f) boss->UpdateBoss(0, true);
    EXPECT_NEAR(boss->x, 130.0f, 1e-4);
    EXPECT_NEAR(boss->y, 140.0f, 1e-4);
    EXPECT_EQ(boss->moveFrames, 0);
}

TEST(BossDriver, MoveModeZeroFreezesTheBoss) {
    auto boss = NewBoss();
    boss->x = 100;
    boss->y = 100;
    boss->moveMode = kMoveStill;
    boss->MoveTo(130, 140, 10);
    // A still boss keeps its pending move without counting it down, so moveFrames remains 10 after
    // the update.
    boss->UpdateBoss(0, true);
    EXPECT_EQ(boss->x, 100.0f);
    EXPECT_EQ(boss->moveFrames, 10);
}

// One wander from a start point. An x draw of 0 to 2000 becomes an offset of -100 to 100 px, and a
// y draw of 0 to 1000 one of -60 to 40: draws 2000 and 1000 turn 336, 150 into 436, 190. From x
// 100 and 600, an outward offset brings a third draw, where 0 keeps the offset and 1 or 2 flips
// its sign.
struct WanderCase {
    float x, y;
    std::vector<int> draws;     // queued random values
    std::vector<double> maxes;  // RandomUpTo arguments, in order
    float tx, ty;               // the target after mirror and clamp
};

TEST(BossWander, DrawsXThenYThenMirrorAndClampsTheTarget) {
    const WanderCase cases[] = {
        {336, 150, {2000, 1000}, {2000, 1000}, 436, 190},        // middle: no mirror draw
        {100, 150, {0, 500, 1}, {2000, 1000, 2}, 200, 140},      // outward on the left: mirrored
        {100, 150, {0, 500, 0}, {2000, 1000, 2}, 46, 140},       // not mirrored: clamped to 46
        {100, 150, {2000, 0, 2}, {2000, 1000}, 200, 90},         // inward: no mirror draw
        {600, 220, {2000, 1000, 0}, {2000, 1000, 2}, 626, 230},  // outward on the right, clamped
        {600, 220, {2000, 1000, 2}, {2000, 1000, 2}, 500, 230},  // mirrored
        {300, 40, {1000, 0}, {2000, 1000}, 300, 30},             // ty clamped to 30
    };
    for (const WanderCase& c : cases) {
        auto boss = NewBoss();
        boss->x = c.x;
        boss->y = c.y;
        // A case may queue more values than Wander takes, as the inward one does; the recorded
        // maxima tell how many draws were really made.
        for (int v : c.draws) rec::QueueRandom(v);
        boss->Wander(50);
        std::vector<double> maxes;
        for (const rec::Call& call : rec::CallsNamed("RandomUpTo")) maxes.push_back(call.num[0]);
        EXPECT_EQ(maxes, c.maxes) << c.x << "," << c.y;
        rec::ClearCalls();
        EXPECT_EQ(boss->moveFrames, 50);
        EXPECT_EQ(boss->moveAngle, fm::Atan2(c.ty - c.y, c.tx - c.x));
        boss->moveMode = kMoveFree;
        for (int f = 0; f < 50; ++f) boss->UpdateBoss(0, true);
        // Fifty float steps add up small rounding errors, so the end point is compared with a
        // tolerance.
        EXPECT_NEAR(boss->x, c.tx, 2e-3) << c.x << "," << c.y;
        EXPECT_NEAR(boss->y, c.ty, 2e-3) << c.x << "," << c.y;
    }
}

// The clear: defeat sound one frame after the last attack, the picture from 120, -999 at 300.
TEST(BossDriver, ClearAnimationAfterTheLastAttack) {
    auto boss = NewBoss();
    boss->StartBattle(2);
    boss->attackIndex = 10;
    DriveToFirstFrameOf(*boss, 10);
    EXPECT_EQ(boss->phase, BossPhase::Bodiless);
    Drive(*boss, 100000);
    EXPECT_EQ(boss->phase, BossPhase::Defeated);
    EXPECT_EQ(boss->exitSignal, 0);
    EXPECT_EQ(boss->attackIndex, 10);
    // Spawned after the defeat, so that the empty pool below can be put down to the frame that
    // enters Clearing.
    boss->SpawnBullet({.x = 5, .y = 5});

    rec::ClearCalls();
    EXPECT_EQ(Drive(*boss), 0);
    EXPECT_EQ(Plays(boss->deathSound), 1);
    EXPECT_EQ(boss->phase, BossPhase::Clearing);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(boss->FindFreeBullet(), 0);

    struct Shown {
        int timer;
        bool drawn;
        double scale, angle;
    };
    // From 120 the scale is (timer - 120) / 30 and the angle (timer - 120) x pi / 30, so 135 gives
    // 0.5 and half pi. At 180 the scale has reached 2 and stays there, and the angle returns to 0.
    // The values are compared exactly, so even the order of the float operations matters.
    const Shown shown[] = {
        {119, false, 0, 0},
        {120, true, 0.0, 0.0},
        {121, true, 0x1.111112p-5, 0x1.aceeap-4},
        {135, true, 0.5, 0x1.921fb6p+0},
        {165, true, 1.5, 0x1.2d97c8p+2},  // float: (45 x 3.1415927f) / 30, not the double product
        {179, true, 0x1.f77778p+0, 0x1.8b6bfcp+2},
        {180, true, 2.0, 0.0},
        {299, true, 2.0, 0.0},
    };
    // Counts frames that return something other than 0; there must be none before the one that
    // returns -999.
    int results = 0;
    for (const Shown& s : shown) {
        while (boss->timer < s.timer - 1) results += Drive(*boss) != 0;
        // The loop above stops one frame short, and clearing here makes front() the first call of
        // the frame under test.
        rec::ClearCalls();
        results += Drive(*boss) != 0;
        ASSERT_EQ(boss->timer, s.timer);
        const auto& calls = rec::Calls();
        if (!s.drawn) {
            EXPECT_EQ(calls.front().op, "SetBilinear") << s.timer;
            continue;
        }
        ASSERT_EQ(calls.front().op, "DrawImageRotatedF") << s.timer;  // under everything else
        EXPECT_EQ(calls.front().num,
                  (std::vector<double>{336, 360, s.scale, s.angle, double(boss->clearImage), 1, 0, 0}))
            << s.timer;
    }
    EXPECT_EQ(results, 0);
    EXPECT_EQ(Drive(*boss), -999);
    EXPECT_EQ(boss->timer, 300);
    EXPECT_EQ(boss->phase, BossPhase::Interval);
}

}  // namespace
