#pragma once

#include "attacks/Attack.h"

// The summer spell card: the boss leaves a sun where it stands, which from the third second
// blazes a slowly turning ring of rainbow rays every frame. No ray reaches the player: within
// 100 pixels a ray vanishes, except those of every twelfth frame, which stop there, turn a
// little and drift on towards the player as small grains, slowly gathering speed.
class RainbowRayAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    void FireRing(Boss& boss) const;
    static void SteerRays(Boss& boss, float playerX, float playerY);

    int sun = 0;  // the sun's familiar, chosen in the first frame
};
