#pragma once

#include "attacks/Attack.h"

// The spring spell card: flowers of five rain drops born just above the field, sinking each
// its own slightly slanted way, then bursting outward along their petals as the sinking dies
// away. The boss wanders above; the card makes no sound of its own.
class RainFlowerAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    static void SpawnFlower(Boss& boss);
    static void Burst(Boss& boss);
};
