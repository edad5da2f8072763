/*
 * Fires rings of layered charms from the boss every six frames, turning each ring a little further
 * so that the arms wind into spirals. Run finds the half of the cycle from the timer and passes
 * its direction to FireVolley, which reads the offset both halves share. Bullets are moved last,
 * on rest frames too.
 */
#include "attacks/CharmSpiralAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"

namespace {

constexpr int kWanderEvery = 90;
constexpr int kWanderFrames = 60;
// Half of kCycle, so the redraws fall on cycle frames 0 and 300, where the two halves begin;
// otherwise the arms could jump partway through a half.
constexpr int kNewOffsetEvery = 300;
constexpr int kVolleyEvery = 6;

// A 600-frame cycle: one way for 0-239, rest, the other way for 300-539, rest.
constexpr int kCycle = 600;
constexpr int kForwardUntil = 240;  // exclusive
constexpr int kBackwardFrom = 300;
constexpr int kBackwardUntil = 540;  // exclusive

struct Spiral {
    int arms;
    int layers;
};
constexpr attack::PerDifficulty<Spiral> kSpirals{{3, 2}, {4, 3}, {5, 4}};

constexpr float kTurnFrames = 31.0f;  // the arms turn a radian every 31 frames
constexpr float kLayerLag = 0.03f;    // radians behind the layer before
constexpr float kSpeed = 2.0f;
constexpr float kLayerSpeed = 0.5f;
constexpr int kCharmKind = 13;
constexpr int kColours = 4;  // cells 0-3 turn one way, 4-7 the other
constexpr int kGraceFrames = 180;

}  // namespace

void CharmSpiralAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    if (attack::Every(t, kWanderEvery, kWanderEvery)) boss.Wander(kWanderFrames);
    // Drawn ahead of the volleys, so the first one of a half already uses the new offset.
    if (attack::Every(t, kNewOffsetEvery)) offset = attack::RandomAngle();
    const int inCycle = t % kCycle;
    if (t % kVolleyEvery == 0 && inCycle < kForwardUntil) {
        FireVolley(boss, +1);
        attack::PlayShotSound(boss.shotSound1);
    }
    if (t % kVolleyEvery == 0 && inCycle >= kBackwardFrom && inCycle < kBackwardUntil) {
        FireVolley(boss, -1);
        attack::PlayShotSound(boss.shotSound1);
    }
    boss.MoveBullets();
}

void CharmSpiralAttack::FireVolley(Boss& boss, int turning) const {
    const Spiral spiral = kSpirals[boss.difficulty];
    // Successive volleys differ by 6 / 31, about 0.19 radian.
    const float turn = static_cast<float>(boss.timer) / kTurnFrames;
    for (int i = 0; i < spiral.arms; ++i) {
        const float armAngle = attack::RingAngle(i, spiral.arms) + offset;
        for (int j = 0; j < spiral.layers; ++j) {
            const float layer = static_cast<float>(j);
            const float angle = turning > 0 ? armAngle + turn + kLayerLag * layer : armAngle - turn - kLayerLag * layer;
            // A fifth arm (i = 4) wraps round to the first arm's colour: 0 one way, 4 the other.
            const int colour = turning > 0 ? i % kColours : kColours + i % kColours;
            boss.SpawnBullet({.x = boss.x,
                              .y = boss.y,
                              .angle = angle,
                              .speed = kSpeed + kLayerSpeed * layer,
                              .kind = kCharmKind,
                              .colour = colour,
                              .graceFrames = kGraceFrames});
        }
    }
}
