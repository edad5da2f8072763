#include "attacks/TwinSpiralAttack.h"

#include "engine/Boss.h"
#include "engine/FloatMath.h"
#include "platform.h"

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
constexpr Ring kRings[3] = {{6, 1}, {4, 2}, {4, 3}};  // Easy, Normal, Hard

}  // namespace

void TwinSpiralAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    if (t == 0) {
        setUp.Begin(boss);
        boss.MoveTo(boss.x, boss.y, 1);  // stands still: cancels a move still under way
    }
    if (t % kWanderEvery == 0 && t >= kWanderEvery) boss.Wander(kWanderFrames);
    DrawOffsetsOnce();
    if (t % kVolleyEvery == 0) {
        FireVolley(boss);
        PlaySoundHandle(boss.shotSound2, kPlayOnce, 1);
    }
    boss.MoveBullets();
}

void TwinSpiralAttack::DrawOffsetsOnce() {
    if (offsetsDrawn) return;
    for (float& g : offsets) g = static_cast<float>(RandomUpTo(62831)) / 10000.0f;
    offsetsDrawn = true;
}

// Layer j turns by 1 / (11 j + 57.7) radians a frame, spiral A one way and B the other; the
// outer layer j = 0 is the fastest.
void TwinSpiralAttack::FireVolley(Boss& boss) const {
    const Ring ring = kRings[boss.difficulty];
    const float t = static_cast<float>(boss.timer);
    const float arms = static_cast<float>(ring.arms);
    for (int i = 0; i < ring.arms; ++i) {
        const float armAngle = static_cast<float>(i) * fm::kTwoPi / arms;
        for (int j = 0; j < ring.layers; ++j) {
            const float layer = static_cast<float>(j);
            const float turn = t / (11.0f * layer + 57.7f);
            const float speed = static_cast<float>(boss.difficulty) * 0.8f + 3.0f - layer;
            boss.SpawnBullet({.x = boss.x, .y = boss.y, .angle = turn + armAngle + offsets[j],
                              .speed = speed, .kind = kRiceKind, .colour = 2 + i % 2,
                              .graceFrames = kGraceFrames});
            boss.SpawnBullet({.x = boss.x, .y = boss.y, .angle = armAngle - turn + offsets[j],
                              .speed = speed, .kind = kRiceKind, .colour = 5 + 2 * (i % 2),
                              .graceFrames = kGraceFrames});
        }
    }
}
