#pragma once

#include "attacks/Attack.h"

// Normal attack 4: the boss winds out spirals of paper charms, four seconds turning one way,
// a second's rest, four seconds the other way, another rest, and so on; each half starts from
// a fresh random offset. The boss wanders in between.
class CharmSpiralAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    // +1 for the half that turns with the timer, -1 for the half that turns against it.
    void FireVolley(Boss& boss, int turning) const;

    float offset = 0.0f;  // drawn afresh every 300 frames, from the first
};
