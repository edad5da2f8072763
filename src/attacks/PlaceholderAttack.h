#pragma once

#include "attacks/Attack.h"

// A slot whose pattern is not written yet: after its set-up it only moves the bullets, so the
// battle still passes through it and it ends when its time runs out. It shows no season
// picture until its own attack is written.
class PlaceholderAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;
};
