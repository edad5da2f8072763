/*
 * Feeds a battle observer hand-made views, one per frame, and checks which attacks it reports as
 * captured and what it writes into the records. A Story holds one current view; each chained step
 * edits it and appends a copy, so the order of the calls is the order of the frames. Tell plays
 * those frames through Observe in sequence with one shared CardRecords and keeps the answers that
 * report an ended attack. The tests compare those answers, the last run's totals and the stored
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/BattleWatch.h"

namespace {

using Kind = CardRecords::Kind;
using View = BattleWatch::View;

// A battle told a frame at a time: each step changes the view the game would show next.
struct Story {
    // Carries over from step to step: whatever a step does not touch keeps its value in the
    // following frames.
    View now;
    std::vector<View> frames;

    // Starts in the pause before the attack in `slot`, so Begin is seen as a change from Interval
    // to an attack phase. Nothing is appended yet; the first frame comes from the first step.
    Story(int slot, int difficulty, int shot, int startSlot = 0) {
        now.inBattle = true;
        now.startSlot = startSlot;
        now.slot = slot;
        now.phase = BossPhase::Interval;
        now.timeLeft = -99;
        now.lives = 3;
        now.bombs = 2;
        now.bombsPerLife = 2;
        now.difficulty = difficulty;
        now.shotType = shot;
    }
    Story& Frames(int n) {
        for (int i = 0; i < n; ++i) frames.push_back(now);
        return *this;
    }
    // Leaves the slot alone, because End has already moved it on during the pause.
    Story& Begin(BossPhase phase = BossPhase::Fight, int seconds = 45) {
        now.phase = phase;
        now.timeLeft = seconds;
        return Frames(1);
    }
    Story& Seconds(int s) {
        now.timeLeft = s;
        return Frames(1);
    }
    Story& Bomb() {
        --now.bombs;
        return Frames(1);
    }
    // The bombs are refilled as the life goes, so a bomb spent in the same frame would not show in
    // the bomb count; only the lost life does. Lives have no floor here: four deaths take 3 to -1.
    Story& Die() {
        --now.lives;
        now.bombs = now.bombsPerLife;
        return Frames(1);
    }
    // The boss's strength reaches 0: the next slot's pause, or the defeat after the last.
    Story& End() {
        // The last slot has no successor, so its end shows as a phase change with the slot
        // unchanged. timeLeft is kept in both branches: Seconds(20).End() still shows 20 in the
        // ending frame.
        if (now.slot == BattleWatch::kSlots - 1) {
            now.phase = BossPhase::Defeated;
        } else {
            now.phase = BossPhase::Interval;
            ++now.slot;
        }
        return Frames(1);
    }
    Story& Leave() {
        now.inBattle = false;
        return Frames(1);
    }
};

struct Told {
    CardRecords records;
    std::vector<BattleWatch::Seen> ends;
    BattleWatch watch;
};

// Records and watch start empty for each story, so the tests can expect exact counts. A story that
// stops inside an attack leaves the returned watch in it.
Told Tell(const Story& story, Kind kind = Kind::Battle) {
    Told t;
    for (const View& v : story.frames) {
        const BattleWatch::Seen seen = t.watch.Observe(v, t.records, kind);
        if (seen.attackEnded) t.ends.push_back(seen);
    }
    return t;
}

// Each story holds one attack, ended by the boss's defeat, the clock or leaving the battle.
// Reaching 0 seconds loses the capture for the Fight attack in slot 4 but not for the Bodiless one
// in slot 9, which is captured with 0 seconds left.
TEST(BattleWatchTest, TheCaptureRule) {
    const struct {
        const char* what = "";
        Story story;
        bool captured = false;
        int timeLeft = 0;
    } cases[] = {
        {"beaten clean, a normal attack", Story(1, 0, 0).Frames(5).Begin(BossPhase::Fight, 30).Seconds(12).End(), true,
         12},
        {"beaten clean, a spell card", Story(4, 2, 2).Frames(3).Begin().Seconds(20).End(), true, 20},
        {"a bomb in it", Story(4, 2, 2).Begin().Bomb().Seconds(20).End(), false, 20},
        {"a life lost in it", Story(4, 2, 2).Begin().Seconds(30).Die().End(), false, 30},
        {"a bomb and a death in one frame", Story(4, 2, 2).Begin().Die().Frames(1).End(), false, 45},
        {"timed out", Story(4, 2, 2).Begin().Seconds(0).End(), false, 0},
        {"the survival card outlasted", Story(9, 1, 1).Begin(BossPhase::Bodiless, 40).Seconds(1).Seconds(0).End(), true,
         0},
        {"the survival card with a bomb", Story(9, 1, 1).Begin(BossPhase::Bodiless, 40).Bomb().Seconds(0).End(), false,
         0},
        {"the last card beaten", Story(10, 0, 2).Begin(BossPhase::Bodiless, 120).Seconds(64).End(), true, 64},
        {"left by Escape in it", Story(4, 2, 2).Begin().Seconds(30).Leave(), false, 30},
        {"the last life lost in it", Story(4, 2, 2).Begin().Die().Die().Die().Die().Leave(), false, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Told t = Tell(c.story);
        ASSERT_EQ(t.ends.size(), 1u);
        EXPECT_EQ(t.ends[0].captured, c.captured);
        EXPECT_EQ(t.ends[0].timeLeft, c.timeLeft);
        // No step changes difficulty or shot type, so the first frame gives the key under which
        // the card was stored.
        const View& v = c.story.frames.front();
        const CardRecords::Card card = t.records.CardOf(Kind::Battle, t.ends[0].attackSlot, v.difficulty, v.shotType);
        EXPECT_EQ(card.attempts, 1);
        EXPECT_EQ(card.captures, c.captured ? 1 : 0);
        // -1 means no capture yet, which keeps it apart from a real best of 0: the outlasted
        // survival card stores 0, the timed out attack stays at -1.
        EXPECT_EQ(card.bestTimeLeft, c.captured ? c.timeLeft : -1);
    }
}

// Losses before an attack began are not its: a death in the pause before the card does not
// spoil it, one in the card does not spoil the next.
TEST(BattleWatchTest, OnlyWhatHappensInAnAttackCountsAgainstIt) {
    Story s(3, 1, 0);
    // Slot 3 is spoiled by its bomb. The death falls in slot 4's pause and the second bomb after
    // slot 4 has ended, so slot 4 stays clean with 33 seconds left.
    s.Begin(BossPhase::Fight, 30).Bomb().End().Die().Frames(10).Begin().Seconds(33).End().Bomb().Leave();
    const Told t = Tell(s);
    ASSERT_EQ(t.ends.size(), 2u);
    EXPECT_FALSE(t.ends[0].captured);
    EXPECT_EQ(t.ends[1].attackSlot, 4);
    EXPECT_TRUE(t.ends[1].captured);
    const BattleWatch::Run& run = t.watch.LastRun();
    EXPECT_EQ(run.livesLost, 1);
    // The run's totals include losses between attacks: one bomb in slot 3 and one in the pause
    // after slot 4.
    EXPECT_EQ(run.bombsUsed, 2);
    // The view had already moved to slot 5, but its attack never began, so 4 is the furthest.
    EXPECT_EQ(run.furthestSlot, 4);
    EXPECT_TRUE(run.captured[4]);
    EXPECT_FALSE(run.captured[3]);
}

// A run that stops with the program counts the attack it was in as an attempt; one from a
// practice slot counts as practice and adds no whole-battle run.
TEST(BattleWatchTest, AnAbandonedRunCountsAnAttemptAndPracticeIsKeptApart) {
    Story s(4, 2, 2, 4);
    // Stops in mid-attack without End or Leave, so only Abandon can close the attack and the run.
    s.Frames(3).Begin().Seconds(40);
    Told t = Tell(s, Kind::Practice);
    EXPECT_TRUE(t.watch.InAttack());
    const BattleWatch::Seen seen = t.watch.Abandon(t.records, Kind::Practice);
    EXPECT_TRUE(seen.attackEnded);
    EXPECT_TRUE(seen.runEnded);
    EXPECT_FALSE(seen.captured);
    EXPECT_EQ(t.records.CardOf(Kind::Practice, 4, 2, 2), (CardRecords::Card{1, 0, -1}));
    EXPECT_EQ(t.records.CardOf(Kind::Battle, 4, 2, 2), CardRecords::Card{});
    EXPECT_EQ(t.records.ClearOf(2, 2), CardRecords::Clear{});
    EXPECT_FALSE(t.watch.InBattle());
}

TEST(BattleWatchTest, AWholeBattleAddsItsRunAndAClearWithTheLivesItCost) {
    Story s(0, 1, 2);
    s.Begin(BossPhase::Fight, 30).End().Die();
    // Slot 9 runs down to 0 and the others end with 7 seconds left. With slot 0 above, that makes
    // the 11 ends expected below.
    for (int slot = 1; slot < BattleWatch::kSlots; ++slot) s.Frames(5).Begin().Seconds(slot == 9 ? 0 : 7).End();
    s.now.phase = BossPhase::Clearing;
    s.Frames(20).Leave();
    Told t = Tell(s);
    EXPECT_EQ(t.ends.size(), 11u);
    EXPECT_TRUE(t.watch.LastRun().cleared);
    EXPECT_EQ(t.records.ClearOf(1, 2), (CardRecords::Clear{1, 1, 1}));
    // A second battle, given up: a run, no clear.
    Story lost(0, 1, 2);
    lost.Begin().Leave();
    for (const View& v : lost.frames) t.watch.Observe(v, t.records, Kind::Battle);
    // Only the first number grows, from 1 to 2; the clear and its one lost life stay as the first
    // battle left them.
    EXPECT_EQ(t.records.ClearOf(1, 2), (CardRecords::Clear{2, 1, 1}));
}

}  // namespace
