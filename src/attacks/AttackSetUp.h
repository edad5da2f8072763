#pragma once

#include <cstdint>

#include "engine/BossModes.h"
#include "engine/BossPhase.h"

class Boss;

// How an attack recognises its first frame.
enum class FirstFrame : int32_t {
    AtTimerZero,   // the usual way: the driver's timer has reached 0
    WhilePausing,  // the boss is still pausing from the last attack; the timer restarts at 0
};

// What an attack writes to the boss in its first frame, and the season picture it shows.
struct AttackSetUp {
    int32_t seconds = 0;               // time limit on Easy
    int32_t secondsPerDifficulty = 0;  // added per difficulty step (only the graph card's grows)
    int32_t hp = 0;
    BossPhase phase = BossPhase::Fight;
    ExitMode exit;
    MoveMode moveMode = kMoveStill;
    int32_t season = -1;  // spellTexture written every frame; -1 none
    FirstFrame firstFrame = FirstFrame::AtTimerZero;

    // The boss leaves the field after this attack, which moves the background on.
    bool BossLeaves() const { return exit.leaves; }

    bool IsFirstFrame(const Boss& boss) const;
    // timeLeft, maxHp = hp, phase, exitMode, moveMode, in that order.
    void Begin(Boss& boss) const;
    // Writes the season picture when there is one.
    void ShowSeason(Boss& boss) const;
};
