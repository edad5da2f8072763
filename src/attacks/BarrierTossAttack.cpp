#include "attacks/BarrierTossAttack.h"

#include <cmath>

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"

namespace {

constexpr float kSwayCentreX = field::kCentreX;
constexpr float kSwayHalfWidth = 300.0f;
constexpr float kSwayHalfPeriod = 300.0f;  // frames
constexpr attack::PerDifficulty<int> kVolleyEvery{20, 12, 6};
constexpr int kBulletsPerVolley = 3;
constexpr int kBarrierKind = 1;
constexpr int kBarrierColour = 2;
constexpr int kGraceFrames = 300;
constexpr int kFallsUntilAge = 240;
constexpr int kCurvesUntilAge = 360;  // exclusive
constexpr float kGravity = 0.04f;
constexpr float kPullPerTag = 30000.0f;

}  // namespace

void BarrierTossAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    Sway(boss);
    if (attack::Every(t, kVolleyEvery[boss.difficulty])) {
        TossVolley(boss);
        attack::PlayShotSound(boss.shotSound1);
    }
    SteerBullets(boss);
    boss.MoveBullets();
}

// A one-frame move that the driver applies in this same frame, so the boss stands on the
// sine wave after every frame rather than chasing it.
void BarrierTossAttack::Sway(Boss& boss) {
    const float phase = static_cast<float>(boss.timer) * fm::kPi / kSwayHalfPeriod;
    const float targetX = kSwayCentreX + kSwayHalfWidth * fm::Sin(phase);
    const float dx = targetX - boss.x;
    boss.moveFrames = 1;
    boss.moveAngle = fm::Atan2(0.0f, dx);
    boss.moveSpeed = std::fabs(dx);
}

// The draws of each bullet come in the order vx, vy, tag.
void BarrierTossAttack::TossVolley(Boss& boss) {
    for (int k = 0; k < kBulletsPerVolley; ++k) {
        const float vx = static_cast<float>(RandomUpTo(400)) / 100.0f - 2.0f;
        const float vy = -static_cast<float>(RandomUpTo(300)) / 100.0f - 3.0f;
        const int tag = RandomUpTo(2000) - 1000;
        boss.SpawnBullet({.x = boss.x,
                          .y = boss.y,
                          .vx = vx,
                          .vy = vy,
                          .speed = 0.0f,
                          .kind = kBarrierKind,
                          .colour = kBarrierColour,
                          .graceFrames = kGraceFrames,
                          .tag = tag});
    }
}

// Gravity until age 240, then a sideways pull by the bullet's tag until 359; the sprite
// points along the motion. Ages are those before this frame's motion.
void BarrierTossAttack::SteerBullets(Boss& boss) {
    for (Bullet& b : boss.bullets) {
        if (!b.IsLive()) continue;
        if (b.age <= kFallsUntilAge)
            b.vy = b.vy + kGravity;
        else if (b.age < kCurvesUntilAge)
            b.vx = b.vx + static_cast<float>(b.tag) / kPullPerTag;
        b.angle = fm::Atan2(b.vy, b.vx);
    }
}
