#pragma once

#include "attacks/Attack.h"

// Normal attack 3: the boss leaves a sun where it stands; from the third second the sun fires
// rings of rain in speed layers together with a ring of sparks that fly out, stop, hang, then
// turn on the player and speed up. The boss wanders, but the volleys always come from the sun.
class SunSparkAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    void FireVolley(Boss& boss) const;
    static void SteerSparks(Boss& boss, float playerX, float playerY);

    int sun = 0;  // the sun's familiar, chosen in the first frame
};
