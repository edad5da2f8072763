#pragma once

class Boss;

// One attack of the battle. See AttackTable.h for how attacks are written and held.
class Attack {
public:
    virtual ~Attack() = default;
    // One frame of the attack, with the player's position of this frame. boss.timer is 0 in
    // the first call and grows by one per call.
    virtual void Run(Boss& boss, float playerX, float playerY) = 0;
};
