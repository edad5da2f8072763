/*
 * Fires two counter-turning spirals from the boss's current position. The turn is worked out
 * afresh from the timer at each volley, so no running angle is kept; the only lasting state is one
 * random offset per layer, which both spirals share. Those offsets must be drawn before the first
 * volley reads them. Bullets are not steered once fired.
 */
#include "attacks/TwinSpiralAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"

namespace {

constexpr int kWanderEvery = 120;
constexpr int kWanderFrames = 115;
constexpr int kVolleyEvery = 10;
constexpr int kRiceKind = 3;
constexpr int kGraceFrames = 300;

struct Ring {
    int arms;
    int layers;
};
// Layers index the offsets array, so no entry here may have more layers than that array has
// elements.
constexpr attack::PerDifficulty<Ring> kRings{{6, 1}, {4, 2}, {4, 3}};

}  // namespace

void TwinSpiralAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    if (t == 0) boss.MoveTo(boss.x, boss.y, 1);  // stands still: cancels a move still under way
    if (attack::Every(t, kWanderEvery, kWanderEvery)) boss.Wander(kWanderFrames);
    DrawOffsetsOnce();
    if (attack::Every(t, kVolleyEvery)) {
        FireVolley(boss);
        attack::PlayShotSound(boss.shotSound2);
    }
    boss.MoveBullets();
}

void TwinSpiralAttack::DrawOffsetsOnce() {
    // A fresh draw between volleys would make the arms jump instead of continuing their curve.
    if (offsetsDrawn) return;
    for (float& g : offsets) g = attack::RandomAngle();
    offsetsDrawn = true;
}

// Layer j turns by 1 / (11 j + 57.7) radians a frame, spiral A one way and B the other; the
// outer layer j = 0 is the fastest.
void TwinSpiralAttack::FireVolley(Boss& boss) const {
    const Ring ring = kRings[boss.difficulty];
    const float t = static_cast<float>(boss.timer);
    for (int i = 0; i < ring.arms; ++i) {
        const float armAngle = attack::RingAngle(i, ring.arms);
        for (int j = 0; j < ring.layers; ++j) {
            const float layer = static_cast<float>(j);
            // For layer 0, the 10 frames between volleys add 10 / 57.7, about 0.17 radians; layer
            // 2 divides by 79.7 and adds about 0.13.
            const float turn = t / (11.0f * layer + 57.7f);
            // At difficulty 2 the three layers get 4.6, 3.6 and 2.6.
            const float speed = static_cast<float>(boss.difficulty) * 0.8f + 3.0f - layer;
            boss.SpawnBullet({.x = boss.x,
                              .y = boss.y,
                              .angle = turn + armAngle + offsets[j],
                              .speed = speed,
                              .kind = kRiceKind,
                              .colour = 2 + i % 2,
                              .graceFrames = kGraceFrames});
            // Colours alternate by arm, 5 and 7 here against 2 and 3 above; the arm counts are
            // even, so no two neighbouring arms of a spiral match.
            boss.SpawnBullet({.x = boss.x,
                              .y = boss.y,
                              .angle = armAngle - turn + offsets[j],
                              .speed = speed,
                              .kind = kRiceKind,
                              .colour = 5 + 2 * (i % 2),
                              .graceFrames = kGraceFrames});
        }
    }
}
