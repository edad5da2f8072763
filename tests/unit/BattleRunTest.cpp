#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "BossTestSupport.h"
#include "player/PlayerShot.h"

namespace {

using boss_test::NewBoss;

// A slot that begins where the last attack's random hops left the boss.
constexpr float kHopped = -1.0f;

struct SlotStart {
    int frame;  // Drive call (from 1) that ran the slot's first frame
    int timeLeft, maxHp;
    BossPhase phase;
    int exitMode, moveMode;
    int costume;
    float x, y;
};

struct BattleLog {
    std::vector<SlotStart> slots;
    std::vector<int> exitSignalSlots;  // attackIndex after each frame with exitSignal 1
    std::vector<int> spellTextures[11];
    int endFrame = 0;
    int endCount = 0;
    int deathSounds = 0;
    int framesAfterEnd = 0;
};

BattleLog RunBattle(Boss& boss, int difficulty) {
    static PlayerShot shots[500] = {};  // the player's pool, all inactive
    BattleLog log;
    boss.StartBattle(difficulty);
    for (int frame = 1; frame <= 40000; ++frame) {
        rec::ClearCalls();
        bool firstFrame = boss.timer == 0 && boss.phase == BossPhase::Interval;
        bool attackRuns = boss.timer >= 0 && boss.phase != BossPhase::Clearing;
        int slot = boss.attackIndex;
        const float x = boss.x, y = boss.y;  // where the boss stands as the frame begins
        int result = boss.Drive(336.0f, 540.0f, shots, 0, false, false);
        if (firstFrame)
            log.slots.push_back(
                {frame, boss.timeLeft, boss.maxHp, boss.phase, boss.exitMode, boss.moveMode, boss.costume, x, y});
        if (attackRuns) {
            auto& seen = log.spellTextures[slot];
            if (seen.empty() || seen.back() != boss.spellTexture) seen.push_back(boss.spellTexture);
        }
        if (boss.exitSignal == 1) log.exitSignalSlots.push_back(boss.attackIndex);
        log.deathSounds += boss_test::Plays(boss.deathSound);
        if (result == -999) {
            if (log.endCount++ == 0) log.endFrame = frame;
            break;
        }
    }
    return log;
}

// Frames of Drive from StartBattle to -999, by hand:
//   the first attack runs on frame 181 (the timer counts -180 .. -1, then 0);
//   an attack of S seconds that times out runs 60 S - 1 frames (t = 0 .. 60 S - 2; the timer
//   reaches 60 S - 1 in the last one), then pauses 120 frames (exit mode 0) or 240 (exit
//   mode above 0), so the next attack starts 60 S + 119 or 60 S + 239 frames later;
//   slots 0..8: 2039 + 1919 + 2939 + 1919 + 2939 + 1919 + 2939 + 1919 + 2939 = 21471,
//   so slot 9 starts on frame 181 + 21471 = 21652;
//   slot 9 (exit mode 1) lasts (difficulty + 4) x 10 seconds: slot 10 starts 2639, 3239 or
//   3839 frames later, on frame 24291, 24891 or 25491;
//   slot 10 (120 s) ends on its frame 7199 (start + 7198), the clear starts one frame later
//   and -999 comes 300 frames after that: start + 7499 = 31790, 32390, 32990.
TEST(BattleRun, DrivenAloneThroughElevenSlotsToTheClear) {
    const int endFrames[3] = {31790, 32390, 32990};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        BattleLog log = RunBattle(*boss, difficulty);
        EXPECT_EQ(log.endFrame, endFrames[difficulty]) << "difficulty " << difficulty;
        EXPECT_EQ(log.endCount, 1);
        EXPECT_EQ(log.deathSounds, 1);
        EXPECT_EQ(boss->phase, BossPhase::Interval);
        EXPECT_EQ(boss->attackIndex, 10);

        const int graphSeconds = (difficulty + 4) * 10;
        const int graphStart = 21652;
        const int finalStart = graphStart + 60 * graphSeconds + 239;
        ASSERT_EQ(log.slots.size(), 11u);
        // frame, seconds, hp, phase, exit, move, costume, and where the boss stands as the slot
        // begins. Normal attack 2 leaves the boss where its sway put it last (t 1798: x 336 +
        // 300 sin(1798 pi / 300)), just left of home. Normal attack 4 (exit mode 0, move mode 1)
        // leaves it wherever its hops ended (kHopped): somewhere in the hops' reach. The winter
        // card never moves the boss, so it leaves by the side of 336 that normal attack 5's
        // flight home landed on, and the graph card begins there, off the field.
        const float winterLeavesTo = log.slots[8].x < 336.0f ? -100.0f : 772.0f;
        const SlotStart expected[11] = {
            {181, 30, 27500, BossPhase::Fight, 2, 2, 0, 336, 150},
            {2220, 30, 20000, BossPhase::Fight, 0, 1, 0, 336, 150},
            {4139, 45, 50000, BossPhase::Fight, 1, 1, 0, 329.7177f, 150},
            {7078, 30, 25000, BossPhase::Fight, 0, 2, 1, 336, 150},
            {8997, 45, 50000, BossPhase::Fight, 1, 1, 1, 336, 150},
            {11936, 30, 25000, BossPhase::Fight, 0, 1, 2, 336, 150},
            {13855, 45, 45000, BossPhase::Fight, 1, 1, 2, kHopped, kHopped},
            {16794, 30, 25000, BossPhase::Fight, 0, 2, 3, 336, 150},
            {18713, 45, 50000, BossPhase::Fight, 3, 1, 3, 336, 150},
            {graphStart, graphSeconds, 100000, BossPhase::Bodiless, 1, 1, 3, winterLeavesTo, -200},
            {finalStart, 120, 100000, BossPhase::Bodiless, 0, 0, 4, 336, 150},
        };
        for (int s = 0; s < 11; ++s) {
            const SlotStart& e = expected[s];
            const SlotStart& g = log.slots[s];
            EXPECT_EQ(g.frame, e.frame) << "slot " << s;
            EXPECT_EQ(g.timeLeft, e.timeLeft) << "slot " << s;
            EXPECT_EQ(g.maxHp, e.maxHp) << "slot " << s;
            EXPECT_EQ(g.phase, e.phase) << "slot " << s;
            EXPECT_EQ(g.exitMode, e.exitMode) << "slot " << s;
            EXPECT_EQ(g.moveMode, e.moveMode) << "slot " << s;
            EXPECT_EQ(g.costume, e.costume) << "slot " << s;
            if (e.x == kHopped) {
                EXPECT_TRUE(g.x >= 46.0f && g.x <= 626.0f && g.y >= 30.0f && g.y <= 230.0f)
                    << "slot " << s << " at " << g.x << ", " << g.y;
                continue;
            }
            // A flight home in 60 float steps lands within a thousandth or two.
            EXPECT_NEAR(g.x, e.x, 2e-3) << "slot " << s;
            EXPECT_NEAR(g.y, e.y, 2e-3) << "slot " << s;
        }
        // The boss leaves after slots 0, 2, 4, 6, 8 and 9, once each, and never after the last.
        EXPECT_EQ(log.exitSignalSlots, (std::vector<int>{1, 3, 5, 7, 9, 10}));
        // The spring, summer, autumn and winter cards turn their season picture from their first
        // frame to their last; a slot without its own attack only sets itself up and moves
        // bullets: no season picture, not even on the spell cards' slots.
        const int seasons[11] = {-1, -1, 0, -1, 1, -1, 2, -1, 3, -1, -1};
        for (int s = 0; s < 11; ++s) EXPECT_EQ(log.spellTextures[s], std::vector<int>{seasons[s]}) << "slot " << s;
    }
}

// The exits and returns of the first slots, frame by frame after each attack ends.
TEST(BattleRun, ExitsAndReturnsFollowTheExitAndMoveModes) {
    auto boss = NewBoss();
    boss->StartBattle(1);
    auto driveTo = [&](int slot, int timer) {
        while (!(boss->attackIndex == slot && boss->timer == timer)) {
            rec::ClearCalls();  // the summer card alone draws thousands of bullets a frame
            boss_test::Drive(*boss);
        }
    };
    struct Where {
        int slot = 0, timer = 0;
        float x = 0.0f, y = 0.0f;
        int costume = 0;
        bool leaving = false;  // the attack before has just ended and the boss flies off
    };
    // kSide: beyond the edge nearer to where the last attack left the boss.
    constexpr float kSide = 0.0f;
    const Where path[] = {
        {1, -180, kSide, -200, 0, true},  // after slot 0: gone in 60 frames
        {1, -90, kSide, -200, 0},         // move mode 2: flies home from -90 ...
        {1, -30, 336, 150, 0},            // ... and is back at -30
        {2, -60, 329.7177f, 150, 0},      // after slot 1 (exit 0, move 1): stays where it swayed
        {3, -180, kSide, -200, 0, true},  // after slot 2: gone by the side its hops ended on
        {3, -120, kSide, -200, 1},        // exit mode 1: next costume at -120 ...
        {3, -60, 336, 150, 1},            // ... home at -60
        {5, -180, kSide, -200, 1, true},
        {5, -120, kSide, -200, 2},
        {5, -60, 336, 150, 2},
        {9, -1, kSide, -200, 3, true},     // after slot 8 (exit 3): stays away into slot 9
        {10, -120, kSide, -200, 4, true},  // after slot 9: from where it waited, last picture, flies home
        {10, -60, 336, 150, 4},
    };
    float side = 0.0f;
    for (const Where& w : path) {
        if (w.leaving) {
            driveTo(w.slot, -240);  // the frame the attack ended in: the exit is set, not yet begun
            side = boss->x < 336.0f ? -100.0f : 772.0f;
        }
        driveTo(w.slot, w.timer);
        EXPECT_NEAR(boss->x, w.x == kSide ? side : w.x, 1e-3) << w.slot << " @ " << w.timer;
        EXPECT_NEAR(boss->y, w.y, 1e-3) << w.slot << " @ " << w.timer;
        EXPECT_EQ(boss->costume, w.costume) << w.slot << " @ " << w.timer;
    }
}

}  // namespace
