#pragma once

#include "attacks/Attack.h"

// Normal attack 1: two spirals of rice grains winding opposite ways from the boss, in rings
// of arms and layers, while the boss hops about.
class TwinSpiralAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    static constexpr int kMaxLayers = 3;

    void DrawOffsetsOnce();
    void FireVolley(Boss& boss) const;

    // One turn offset per layer, drawn the first time the attack ever runs and kept for every
    // later battle of the run: the spirals start where they started in the first battle.
    bool offsetsDrawn = false;
    float offsets[kMaxLayers] = {};
};
