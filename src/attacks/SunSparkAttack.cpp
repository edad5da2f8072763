/*
 * Frame 0 stores the index of the sun's familiar, and each later volley reads its position from
 * there, so the boss can wander without shifting the source. Rain and sparks share one bullet
 * pool, and only the tag given at spawning tells the steering pass which of them to touch. Rain
 * keeps its first course, while sparks are driven by their age. Steering comes before the frame's
 * motion, so a changed speed or angle is in place when the bullets move.
 */
#include "attacks/SunSparkAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"

namespace {

constexpr int kWanderEvery = 90;
constexpr int kWanderFrom = 270;
constexpr int kWanderFrames = 60;
constexpr int kVolleysFrom = 180;

struct Volley {
    int every;   // frames
    int ring;    // positions on each ring
    int layers;  // rain speeds
};
// A volley holds ring * (layers + 1) bullets: 12 * 2 = 24 in the first entry, 20 * 4 = 80 in the
// last.
constexpr attack::PerDifficulty<Volley> kVolleys{{90, 12, 1}, {70, 16, 2}, {50, 20, 3}};

constexpr float kRainSpeed = 4.0f;  // less one per layer
constexpr int kRainKind = 9;
constexpr int kRainColour = 3;
constexpr float kSparkSpeed = 6.0f;
constexpr int kSparkKind = 2;
constexpr int kSparkColour = 5;
constexpr int kSparkGrace = 300;
constexpr int kRainTag = 0;
constexpr int kSparkTag = 1;

constexpr int kStopAtAge = 30;
constexpr int kTurnAtAge = 120;
constexpr int kSpeedUpUntilAge = 160;  // inclusive
constexpr float kSpeedUp = 0.1f;

}  // namespace

void SunSparkAttack::Run(Boss& boss, float playerX, float playerY) {
    const int t = boss.timer;
    if (attack::Every(t, kWanderEvery, kWanderFrom)) boss.Wander(kWanderFrames);
    if (t == 0) sun = attack::LeaveSun(boss, sun);
    const Volley volley = kVolleys[boss.difficulty];
    // Volleys fall on multiples of the interval, not at fixed steps from frame 180: the first
    // comes at 180 for an interval of 90, at 210 for 70 and at 200 for 50.
    if (t >= kVolleysFrom && t % volley.every == 0) {
        FireVolley(boss);
        attack::PlayShotSound(boss.shotSound1);
    }
    SteerSparks(boss, playerX, playerY);
    boss.MoveBullets();
}

// Two fresh ring offsets, rain then sparks; each ring position gets its rain layers, fastest
// first, and then its spark.
void SunSparkAttack::FireVolley(Boss& boss) const {
    const Volley volley = kVolleys[boss.difficulty];
    const float rainOffset = attack::RandomAngle();
    const float sparkOffset = attack::RandomAngle();
    const Familiar& from = boss.familiars[sun];
    for (int i = 0; i < volley.ring; ++i) {
        const float ringAngle = attack::RingAngle(i, volley.ring);
        // Three layers give speeds 4, 3 and 2; a fifth layer would have speed 0 and stay on the
        // sun.
        for (int j = 0; j < volley.layers; ++j)
            boss.SpawnBullet({.x = from.x,
                              .y = from.y,
                              .angle = ringAngle + rainOffset,
                              .speed = kRainSpeed - static_cast<float>(j),
                              .kind = kRainKind,
                              .colour = kRainColour,
                              .graceFrames = 0,
                              .tag = kRainTag});
        boss.SpawnBullet({.x = from.x,
                          .y = from.y,
                          .angle = ringAngle + sparkOffset,
                          .speed = kSparkSpeed,
                          .kind = kSparkKind,
                          .colour = kSparkColour,
                          .graceFrames = kSparkGrace,
                          .tag = kSparkTag});
    }
}

// By the age before this frame's motion: a spark stops at 30, turns on the player's position of
// that frame at 120 and gathers speed up to 160.
void SunSparkAttack::SteerSparks(Boss& boss, float playerX, float playerY) {
    for (Bullet& b : boss.bullets) {
        if (!b.IsLive() || b.tag != kSparkTag) continue;
        if (b.age == kStopAtAge) b.speed = 0.0f;
        if (b.age == kTurnAtAge) b.angle = attack::Aim(b.x, b.y, playerX, playerY);
        // Both ends count, so a spark stopped earlier gains 41 steps of 0.1 and ends near speed
        // 4.1.
        if (b.age >= kTurnAtAge && b.age <= kSpeedUpUntilAge) b.speed = b.speed + kSpeedUp;
    }
}
