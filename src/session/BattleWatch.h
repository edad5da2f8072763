// Watches the battle from outside, after each frame, reading what the game shows and changing
// nothing: when each attack begins and ends, whether it was captured, and what the run came to.
// An attack is captured when it ends with the boss's strength at 0 (the survival card, which
// cannot be shot, by outlasting it) and the ship lost no life and dropped no bomb in it.
#pragma once

#include <cstdint>

#include "CardRecords.h"
#include "engine/BossPhase.h"

class Game;

class BattleWatch {
public:
    static constexpr int kSurvivalSlot = 9;  // the card the boss fights hidden until its time runs out
    static constexpr int kSlots = CardRecords::kSlots;

    // What the watch reads of a frame.
    struct View {
        bool inBattle = false;
        int32_t startSlot = 0;  // where the battle began: 0 a whole battle
        int32_t slot = 0;       // the attack the boss is on
        BossPhase phase = BossPhase::Interval;
        int32_t timeLeft = 0;  // seconds
        int32_t lives = 0;
        int32_t bombs = 0;
        int32_t bombsPerLife = 0;
        int32_t grazes = 0;
        int32_t difficulty = 0;
        int32_t shotType = 0;
    };
    static View Look(const Game& game);

    // What one frame brought.
    struct Seen {
        bool attackEnded = false;  // also when the battle was left in the middle of it
        int32_t attackSlot = -1;
        bool captured = false;
        int32_t timeLeft = 0;
        bool runEnded = false;
    };

    // The run as far as it came: for the card shown at its end.
    struct Run {
        int32_t startSlot = 0;
        int32_t difficulty = 0;
        int32_t shotType = 0;
        int32_t furthestSlot = 0;
        int32_t frames = 0;
        int32_t grazes = 0;
        int32_t livesLost = 0;
        int32_t bombsUsed = 0;
        bool cleared = false;
        bool gameOver = false;
        bool captured[kSlots] = {};
    };

    // After every frame the game ran; the records count what ended in it.
    Seen Observe(const View& view, CardRecords& records, CardRecords::Kind kind);
    // The run stops where it is (the program ends): the attack under way counts as an attempt.
    Seen Abandon(CardRecords& records, CardRecords::Kind kind);

    bool InBattle() const { return inBattle; }
    bool InAttack() const { return inAttack; }
    const Run& LastRun() const { return run; }

private:
    static bool Fighting(BossPhase phase) { return phase == BossPhase::Fight || phase == BossPhase::Bodiless; }
    void EndAttack(bool finished, const View& now, CardRecords& records, CardRecords::Kind kind, Seen& seen);
    void EndRun(CardRecords& records, CardRecords::Kind kind, Seen& seen);

    bool inBattle = false;
    bool inAttack = false;
    int32_t attackSlot = 0;
    bool spoiled = false;  // a life lost or a bomb dropped in the attack under way
    View last;
    Run run;
};
