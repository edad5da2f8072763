#pragma once

#include <cstdint>

// How an attack ends, as its row names it. The boss and the trace keep it as one number
// (Code): 0 the boss stays, 1 it leaves and comes back in its next costume, 2 it leaves, 3 it
// leaves after a card without changing costume; the boss's own 100 flies it in at a battle's start.
struct ExitMode {
    bool leaves = false;      // the boss leaves the field after the attack, which moves the background on
    bool newCostume = false;  // and comes back in its next costume
    bool spellCard = false;   // the spell card's circle turns under the boss

    static constexpr int32_t kFlyIn = 100;

    constexpr int32_t Code() const { return !leaves ? 0 : newCostume ? 1 : spellCard ? 3 : 2; }
    static constexpr ExitMode Of(int32_t code) { return {code > 0, code == 1, code % 2 == 1}; }
};

// How the boss moves during an attack; the trace prints the number.
enum MoveMode : int32_t {
    kMoveStill = 0,      // it stays where it is
    kMoveFree = 1,       // it moves where the attack sends it
    kMoveFliesHome = 2,  // and flies home 30 frames into the pause after the attack
};

// What a battle frame tells the game: nothing, the player was touched, or the clear animation
// has ended and the battle is over.
enum DriveResult : int32_t {
    kDriveNothing = 0,
    kDrivePlayerHit = 1,
    kDriveBattleOver = -999,
};
