#pragma once

#include "attacks/Attack.h"

// The autumn spell card: the boss wanders and throws large, slow balls at the ship; each ball
// (a carrier) a second old turns into a sprinkler that sprays a turning ring of paper charms
// every ten frames while it is on the field. Up to four carriers sprinkle at once.
class CharmSprinklerAttack : public Attack {
public:
    static constexpr int kCarriers = 4;

    void Run(Boss& boss, float playerX, float playerY) override;

    // The pool index of each sprinkling carrier, -1 for an empty entry (read by tests).
    int Carrier(int entry) const;

private:
    void Throw(Boss& boss, float playerX, float playerY);
    void Sprinkle(Boss& boss);
    static void SprayRing(Boss& boss, float x, float y, int tag);

    int carriers[kCarriers] = {-1, -1, -1, -1};
};
