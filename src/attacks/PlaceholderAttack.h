#pragma once

#include "attacks/Attack.h"
#include "attacks/AttackSetUp.h"

// A slot whose pattern is not written yet: it sets itself up from its table row in its first
// frame and moves the bullets, so the battle still passes through it and it ends when its time
// runs out. Its season picture waits for its own attack.
class PlaceholderAttack : public Attack {
public:
    PlaceholderAttack() = default;
    // startsWhileInterval: the first frame is recognised by the boss still pausing rather than
    // by timer 0, and the timer is restarted at 0 (the graph card's way).
    PlaceholderAttack(const AttackSetUp& setUp, bool startsWhileInterval);

    void Run(Boss& boss, float playerX, float playerY) override;

private:
    bool IsFirstFrame(const Boss& boss) const;

    AttackSetUp setUp{};
    bool startsWhileInterval = false;
};
