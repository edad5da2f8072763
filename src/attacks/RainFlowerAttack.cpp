#include "attacks/RainFlowerAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/FloatMath.h"

namespace {

constexpr int kWanderEvery = 120;
constexpr int kWanderFrames = 90;
constexpr attack::PerDifficulty<int> kFlowerEvery{20, 12, 8};
// 0.06 + 0.015 per difficulty step, as the nearest floats.
constexpr attack::PerDifficulty<float> kBurstAcceleration{0.06f, 0.075f, 0.09f};

constexpr int kDrops = 5;
constexpr float kPetalRadius = 15.0f;
constexpr float kBornY = -50.0f;
constexpr float kSinkSpeed = 2.0f;
constexpr int kRainKind = 15;
constexpr int kRainColour = 2;
constexpr int kGraceFrames = 100;

constexpr int kBurstFromAge = 150;
constexpr int kStillFromAge = 210;  // the sinking is cut off here; the burst goes on
constexpr float kSinkFade = 1.1f;

}  // namespace

void RainFlowerAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    if (attack::Every(t, kWanderEvery)) boss.Wander(kWanderFrames);
    if (attack::Every(t, kFlowerEvery[boss.difficulty])) SpawnFlower(boss);
    Burst(boss);
    boss.MoveBullets();
}

// The flower holds the lowest free slot while its drops are spawned and lets it go after the
// fifth, so the drops take the slots after it and a pool with one free slot yields no drop.
// With no free slot at all the flower draws nothing.
void RainFlowerAttack::SpawnFlower(Boss& boss) {
    const int flower = boss.bullets.Hold();
    if (flower < 0) return;
    const float cx = static_cast<float>(RandomUpTo(72200)) / 100.0f - 25.0f;
    const float sink = static_cast<float>(RandomUpTo(1000)) / 1000.0f + fm::kHalfPi - 0.5f;
    const float phase = static_cast<float>(RandomUpTo(62832)) / 10000.0f;
    const float vx = kSinkSpeed * fm::Cos(sink);
    const float vy = kSinkSpeed * fm::Sin(sink);
    for (int k = 0; k < kDrops; ++k) {
        const float angle = attack::RingAngle(k, kDrops) + phase;
        boss.SpawnBullet({.x = cx + kPetalRadius * fm::Cos(angle),
                          .y = kBornY + kPetalRadius * fm::Sin(angle),
                          .vx = vx,
                          .vy = vy,
                          .angle = angle,
                          .speed = 0.0f,
                          .kind = kRainKind,
                          .colour = kRainColour,
                          .graceFrames = kGraceFrames});
    }
    boss.bullets.Release(flower);
}

// By the age before this frame's motion: from 150 the drops gather speed along their petals
// while the sinking fades; at 210 what is left of the sinking stops.
void RainFlowerAttack::Burst(Boss& boss) {
    const float acceleration = kBurstAcceleration[boss.difficulty];
    for (Bullet& b : boss.bullets) {
        if (!b.IsLive()) continue;
        if (b.age >= kBurstFromAge && b.age < kStillFromAge) {
            b.speed = b.speed + acceleration;
            b.vx = b.vx / kSinkFade;
            b.vy = b.vy / kSinkFade;
        }
        if (b.age == kStillFromAge) {
            b.vx = 0.0f;
            b.vy = 0.0f;
        }
    }
}
