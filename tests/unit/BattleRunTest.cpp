#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "BossTestSupport.h"
#include "attacks/BarrierTossAttack.h"
#include "attacks/CharmSpiralAttack.h"
#include "attacks/CharmSprinklerAttack.h"
#include "attacks/CurveGraphAttack.h"
#include "attacks/FrozenSparkAttack.h"
#include "attacks/GrainBurstAttack.h"
#include "attacks/RainFlowerAttack.h"
#include "attacks/RainbowRayAttack.h"
#include "attacks/SeasonFamiliarsAttack.h"
#include "attacks/SunSparkAttack.h"
#include "attacks/TwinSpiralAttack.h"
#include "player/PlayerShot.h"

namespace {

using boss_test::NewBoss;
using boss_test::SlotOf;

// Where an attack leaves the boss for the first frame of the next slot.
enum class LeavesBoss {
    kHome,     // at home (336, 150), flown there or back from an exit
    kSwayed,   // where normal attack 2's sway put it last (t 1798: x 336 + 300 sin(1798 pi / 300))
    kHopped,   // wherever normal attack 4's hops ended: somewhere in the hops' reach
    kOffField  // the winter card never moves the boss, so it leaves by the side of 336 it stood on
};

// What each attack is, wherever the table puts it; the battle's order comes from the table.
struct AttackFacts {
    int slot;
    int seconds, secondsPerStep;  // on Easy, and added per difficulty step
    int hp;
    BossPhase phase;
    int exitMode, moveMode;
    int season;  // the picture it turns from its first frame to its last, -1 for none
    LeavesBoss leaves;
};

// The eleven attacks in the order of their slots.
std::vector<AttackFacts> AttacksInOrder() {
    constexpr BossPhase kFight = BossPhase::Fight;
    constexpr BossPhase kBodiless = BossPhase::Bodiless;
    constexpr LeavesBoss kHome = LeavesBoss::kHome;
    std::vector<AttackFacts> attacks = {
        {SlotOf<TwinSpiralAttack>(), 30, 0, 27500, kFight, 2, 2, -1, kHome},
        {SlotOf<BarrierTossAttack>(), 30, 0, 20000, kFight, 0, 1, -1, LeavesBoss::kSwayed},
        {SlotOf<RainFlowerAttack>(), 45, 0, 50000, kFight, 1, 1, 0, kHome},
        {SlotOf<SunSparkAttack>(), 30, 0, 25000, kFight, 0, 2, -1, kHome},
        {SlotOf<RainbowRayAttack>(), 45, 0, 50000, kFight, 1, 1, 1, kHome},
        {SlotOf<CharmSpiralAttack>(), 30, 0, 25000, kFight, 0, 1, -1, LeavesBoss::kHopped},
        {SlotOf<CharmSprinklerAttack>(), 45, 0, 45000, kFight, 1, 1, 2, kHome},
        {SlotOf<GrainBurstAttack>(), 30, 0, 25000, kFight, 0, 2, -1, kHome},
        {SlotOf<FrozenSparkAttack>(), 45, 0, 50000, kFight, 3, 1, 3, LeavesBoss::kOffField},
        {SlotOf<CurveGraphAttack>(), 40, 10, 100000, kBodiless, 1, 1, -1, kHome},
        {SlotOf<SeasonFamiliarsAttack>(), 120, 0, 100000, kBodiless, 0, 0, -1, kHome},
    };
    std::sort(attacks.begin(), attacks.end(),
              [](const AttackFacts& a, const AttackFacts& b) { return a.slot < b.slot; });
    return attacks;
}

// The boss's costume through the attack in `slot`: one step for each attack before it that
// brings it back in its next costume (exit mode 1), up to the last of its five.
int CostumeIn(const std::vector<AttackFacts>& attacks, int slot) {
    int costume = 0;
    for (int passed = 0; passed < slot; ++passed)
        if (attacks[passed].exitMode == 1) costume = std::min(costume + 1, 4);
    return costume;
}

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

// Frames of Drive from StartBattle to -999:
//   the first attack runs on frame 181 (the timer counts -180 .. -1, then 0);
//   an attack of S seconds that times out runs 60 S - 1 frames (t = 0 .. 60 S - 2; the timer
//   reaches 60 S - 1 in the last one), then pauses 120 frames (exit mode 0) or 240 (exit
//   mode above 0), so the next attack starts 60 S + 119 or 60 S + 239 frames later;
//   the last attack ends on its frame 60 S - 1 (start + 60 S - 2), the clear starts one frame
//   later and -999 comes 300 frames after that: start + 60 S + 299.
// In today's order, by hand: slots 0..8: 2039 + 1919 + 2939 + 1919 + 2939 + 1919 + 2939 + 1919 +
//   2939 = 21471, so slot 9 starts on frame 181 + 21471 = 21652; slot 9 (the graph card, exit
//   mode 1) lasts (difficulty + 4) x 10 seconds: slot 10 starts 2639, 3239 or 3839 frames later,
//   on frame 24291, 24891 or 25491, and -999 comes on 31790, 32390, 32990.
TEST(BattleRun, DrivenAloneThroughElevenSlotsToTheClear) {
    const std::vector<AttackFacts> attacks = AttacksInOrder();
    ASSERT_EQ(attacks.size(), 11u);
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        auto boss = NewBoss();
        BattleLog log = RunBattle(*boss, difficulty);
        EXPECT_EQ(log.endCount, 1);
        EXPECT_EQ(log.deathSounds, 1);
        EXPECT_EQ(boss->phase, BossPhase::Interval);
        EXPECT_EQ(boss->attackIndex, 10);
        ASSERT_EQ(log.slots.size(), 11u);

        // frame, seconds, hp, phase, exit, move, costume, and where the boss stands as the slot
        // begins: where the attack before left it.
        int frame = 181;
        std::vector<int> exitSignalSlots;
        for (int s = 0; s < 11; ++s) {
            const AttackFacts& a = attacks[s];
            const SlotStart& g = log.slots[s];
            const int seconds = a.seconds + a.secondsPerStep * difficulty;
            EXPECT_EQ(g.frame, frame) << "slot " << s;
            EXPECT_EQ(g.timeLeft, seconds) << "slot " << s;
            EXPECT_EQ(g.maxHp, a.hp) << "slot " << s;
            EXPECT_EQ(g.phase, a.phase) << "slot " << s;
            EXPECT_EQ(g.exitMode, a.exitMode) << "slot " << s;
            EXPECT_EQ(g.moveMode, a.moveMode) << "slot " << s;
            EXPECT_EQ(g.costume, CostumeIn(attacks, s)) << "slot " << s;
            const LeavesBoss before = s == 0 ? LeavesBoss::kHome : attacks[s - 1].leaves;
            if (before == LeavesBoss::kHopped) {  // the hops' float steps end within a thousandth or two of their reach
                EXPECT_TRUE(g.x >= 46.0f - 2e-3f && g.x <= 626.0f + 2e-3f && g.y >= 30.0f - 2e-3f &&
                            g.y <= 230.0f + 2e-3f)
                    << "slot " << s << " at " << g.x << ", " << g.y;
            } else {
                float x = 336.0f, y = 150.0f;
                if (before == LeavesBoss::kSwayed) x = 329.7177f;
                if (before == LeavesBoss::kOffField) {
                    x = log.slots[s - 1].x < 336.0f ? -100.0f : 772.0f;
                    y = -200.0f;
                }
                // A flight home in 60 float steps lands within a thousandth or two.
                EXPECT_NEAR(g.x, x, 2e-3) << "slot " << s;
                EXPECT_NEAR(g.y, y, 2e-3) << "slot " << s;
            }
            if (s < 10 && a.exitMode > 0) exitSignalSlots.push_back(s + 1);
            frame += 60 * seconds + (a.exitMode > 0 ? 239 : 119);
        }
        EXPECT_EQ(log.endFrame, log.slots[10].frame + 60 * attacks[10].seconds + 299) << "difficulty " << difficulty;
        // The boss leaves after each attack whose exit mode is above 0, once each, and never after the last.
        EXPECT_EQ(log.exitSignalSlots, exitSignalSlots);
        // The spring, summer, autumn and winter cards turn their season picture from their first
        // frame to their last; a slot without its own attack only sets itself up and moves
        // bullets: no season picture, not even on the spell cards' slots.
        for (int s = 0; s < 11; ++s)
            EXPECT_EQ(log.spellTextures[s], std::vector<int>{attacks[s].season}) << "slot " << s;
    }
}

// The exits and returns after the first attacks, frame by frame after each attack ends.
TEST(BattleRun, ExitsAndReturnsFollowTheExitAndMoveModes) {
    const std::vector<AttackFacts> attacks = AttacksInOrder();
    auto boss = NewBoss();
    boss->StartBattle(1);
    auto driveTo = [&](int slot, int timer) {
        while (!(boss->attackIndex == slot && boss->timer == timer)) {
            rec::ClearCalls();  // the summer card alone draws thousands of bullets a frame
            boss_test::Drive(*boss);
        }
    };
    struct Where {
        int after = 0;  // the slot of the attack that has ended: the boss is in the next slot's pause
        int timer = 0;
        float x = 0.0f, y = 0.0f;
        int newCostume = 0;    // 1 once the boss wears its next costume
        bool leaving = false;  // the attack before has just ended and the boss flies off
    };
    // kSide: beyond the edge nearer to where the last attack left the boss.
    constexpr float kSide = 0.0f;
    const int twin = SlotOf<TwinSpiralAttack>(), barrier = SlotOf<BarrierTossAttack>();
    const int spring = SlotOf<RainFlowerAttack>(), summer = SlotOf<RainbowRayAttack>();
    const int winter = SlotOf<FrozenSparkAttack>(), graph = SlotOf<CurveGraphAttack>();
    std::vector<Where> path = {
        {twin, -180, kSide, -200, 0, true},    // after normal attack 1 (exit 2): gone in 60 frames
        {twin, -90, kSide, -200, 0},           // move mode 2: flies home from -90 ...
        {twin, -30, 336, 150, 0},              // ... and is back at -30
        {barrier, -60, 329.7177f, 150, 0},     // after normal attack 2 (exit 0, move 1): stays where it swayed
        {spring, -180, kSide, -200, 0, true},  // after the spring card: gone by the side its hops ended on
        {spring, -120, kSide, -200, 1},        // exit mode 1: next costume at -120 ...
        {spring, -60, 336, 150, 1},            // ... home at -60
        {summer, -180, kSide, -200, 0, true},
        {summer, -120, kSide, -200, 1},
        {summer, -60, 336, 150, 1},
        {winter, -1, kSide, -200, 0, true},   // after the winter card (exit 3): stays away into the next slot
        {graph, -120, kSide, -200, 1, true},  // after the graph card: from where it waited, next picture, flies home
        {graph, -60, 336, 150, 1},
    };
    // The battle runs forwards: the waypoints in the order of their slots.
    std::stable_sort(path.begin(), path.end(), [](const Where& a, const Where& b) { return a.after < b.after; });
    float side = 0.0f;
    for (const Where& w : path) {
        const int slot = w.after + 1;
        if (w.leaving) {
            driveTo(slot, -240);  // the frame the attack ended in: the exit is set, not yet begun
            side = boss->x < 336.0f ? -100.0f : 772.0f;
        }
        driveTo(slot, w.timer);
        // A flight in 60 float steps lands within a thousandth or two.
        EXPECT_NEAR(boss->x, w.x == kSide ? side : w.x, 2e-3) << slot << " @ " << w.timer;
        EXPECT_NEAR(boss->y, w.y, 2e-3) << slot << " @ " << w.timer;
        EXPECT_EQ(boss->costume, CostumeIn(attacks, w.after) + w.newCostume) << slot << " @ " << w.timer;
    }
}

}  // namespace
