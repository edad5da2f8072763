#include "attacks/RainbowRayAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"

namespace {

constexpr int kWanderEvery = 90;
constexpr int kWanderFrom = 270;
constexpr int kWanderFrames = 60;
constexpr int kRingsFrom = 180;
constexpr attack::PerDifficulty<int> kRaysPerRing{16, 28, 40};
constexpr float kRingTurnFrames = 120.0f;  // the ring turns a radian every 120 frames

constexpr float kRaySpeed = 10.0f;
constexpr int kRayKind = 16;
constexpr int kRayColour = 2;
constexpr int kGrainEvery = 12;  // the rays of every twelfth frame turn into grains

// Tags: a ray that vanishes near the player, one that turns into a grain, and a grain.
constexpr int kVanishingRay = 0;
constexpr int kGrainRay = 1;
constexpr int kGrain = -1;

constexpr float kNearSquared = 10000.0f;  // 100 pixels
constexpr int kGrainKind = 18;
constexpr int kGrainColour = 5;
constexpr int kGrainSpeedUpUntilAge = 40;  // inclusive
constexpr float kGrainSpeedUp = 0.05f;

}  // namespace

void RainbowRayAttack::Run(Boss& boss, float playerX, float playerY) {
    const int t = boss.timer;
    if (attack::Every(t, kWanderEvery, kWanderFrom)) boss.Wander(kWanderFrames);
    if (t == 0) sun = attack::LeaveSun(boss, sun);
    if (t >= kRingsFrom) {
        FireRing(boss);
        attack::PlayShotSound(boss.shotSound1);
    }
    SteerRays(boss, playerX, playerY);
    boss.MoveBullets();
}

void RainbowRayAttack::FireRing(Boss& boss) const {
    const int t = boss.timer;
    const int rays = kRaysPerRing[boss.difficulty];
    const float turn = static_cast<float>(t) / kRingTurnFrames;
    const int tag = t % kGrainEvery == 0 ? kGrainRay : kVanishingRay;
    const Familiar& from = boss.familiars[sun];
    for (int i = 0; i < rays; ++i)
        boss.SpawnBullet({.x = from.x,
                          .y = from.y,
                          .angle = attack::RingAngle(i, rays) + turn,
                          .speed = kRaySpeed,
                          .kind = kRayKind,
                          .colour = kRayColour,
                          .graceFrames = 0,
                          .tag = tag});
}

// By each ray's position and age before this frame's motion and the player's position of
// this frame. A grain is a new kind, so it has the smaller hit circle and can be grazed again.
void RainbowRayAttack::SteerRays(Boss& boss, float playerX, float playerY) {
    for (Bullet& b : boss.bullets) {
        if (!b.IsLive()) continue;
        const float dx = playerX - b.x;
        const float dy = playerY - b.y;
        if (b.tag >= 0 && dx * dx + dy * dy < kNearSquared) {
            if (b.tag == kVanishingRay) {
                boss.bullets.Free(b);
                continue;
            }
            b.speed = 0.0f;
            b.angle = b.angle + static_cast<float>(RandomUpTo(300)) / 1000.0f - 0.2f;
            b.kind = kGrainKind;
            b.colour = kGrainColour;
            b.grazeLeft = 1;
            b.age = 0;
            b.tag = kGrain;
        } else if (b.tag == kGrain && b.age <= kGrainSpeedUpUntilAge) {
            b.speed = b.speed + kGrainSpeedUp;
        }
    }
}
