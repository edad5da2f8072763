#pragma once

#include "attacks/Attack.h"

// Normal attack 5: from its home the boss sprays bursts of eight grains in random directions at
// random speeds, faster bursts the harder the game, and drifts a little every five seconds.
class GrainBurstAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    static void Burst(Boss& boss);
};
