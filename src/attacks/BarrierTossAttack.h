#pragma once

#include "attacks/Attack.h"

// Normal attack 2: the boss sways from side to side across the field, tossing barrier bullets
// upward that fall back under gravity and then curve sideways.
class BarrierTossAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    static void Sway(Boss& boss);
    static void TossVolley(Boss& boss);
    static void SteerBullets(Boss& boss);
};
