#pragma once

#include "attacks/Attack.h"

// The winter spell card, in cycles of ten seconds: a ring of large sparks flies out and freezes
// at the field's edge; two seconds on, each spark fires a thin warning beam just past the ship,
// which a second later thickens into a deadly one while the sparks shed drifting, spinning
// stars; near the end of the cycle the sparks drift off and the next ring follows.
class FrozenSparkAttack : public Attack {
public:
    static constexpr int kAnchors = 50;

    FrozenSparkAttack();
    void Run(Boss& boss, float playerX, float playerY) override;

    // The pool index of this cycle's spark in `entry`, -1 for none (read by tests).
    int Anchor(int entry) const;

private:
    void ThrowRing(Boss& boss);
    void FireWarningBeams(Boss& boss, float playerX, float playerY) const;
    void ShedStars(Boss& boss) const;
    static void AgeBeams(Boss& boss);
    static void SteerBullets(Boss& boss);
    bool IsSpark(const Boss& boss, int entry) const;

    int anchors[kAnchors] = {};  // every entry -1 from construction on
};
