#include "attacks/FrozenSparkAttack.h"

#include <cassert>

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/Field.h"
#include "engine/FloatMath.h"

namespace {

struct Cycle {
    int sparks;         // per ring
    int starsPerSpark;  // per volley
    int starsUntil;     // star volleys while the cycle's frame is below this
};
constexpr attack::PerDifficulty<Cycle> kCycles{{10, 2, 360}, {12, 3, 360}, {16, 4, 420}};

constexpr int kCycleFrames = 600;
constexpr int kBeamsAt = 120;
constexpr int kStarsFrom = 180;
constexpr int kStarEvery = 30;

constexpr float kSparkSpeed = 7.0f;
constexpr float kSparkDriftSpeed = 2.0f;
constexpr int kSparkDriftsFromAge = 540;
constexpr int kSparkKind = 5;
constexpr int kSparkColour = 5;
constexpr int kSparkGraceFrames = 600;  // outlives its cycle: it leaves after the next ring

constexpr float kStarDrift = 1.5f;
constexpr float kStarSpin = 0.10471976f;  // pi / 30 a frame; only the picture turns
constexpr int kStarTag = 1;
constexpr int kStarKind = 14;
constexpr int kSmallSparkKind = 2;
constexpr int kStarColour = 7;
constexpr int kPlainColour = 0;

constexpr float kBeamOvershoot = 30.0f;
constexpr float kWarningHalfWidth = 1.0f;
constexpr int kBeamTurnsDeadlyAtAge = 60;
constexpr float kDeadlyHalfWidth = 10.0f;
constexpr float kDeadlyHitScale = 0.5f;
constexpr int kBeamGoneAtAge = 300;

// A spark freezes on the first frame it stands on or past the ship's frame.
bool AtTheEdge(const Bullet& b) {
    return b.x <= field::kShipMinX || b.x >= field::kShipMaxX || b.y <= field::kShipMinY || b.y >= field::kShipMaxY;
}

}  // namespace

FrozenSparkAttack::FrozenSparkAttack() {
    for (int& a : anchors) a = -1;
}

int FrozenSparkAttack::Anchor(int entry) const {
    assert(entry >= 0 && entry < kAnchors);
    return anchors[entry];
}

void FrozenSparkAttack::Run(Boss& boss, float playerX, float playerY) {
    const int p = boss.timer % kCycleFrames;
    const Cycle cycle = kCycles[boss.difficulty];
    if (p == 0) {
        ThrowRing(boss);
        attack::PlayShotSound(boss.shotSound2);
    }
    if (p == kBeamsAt) {
        FireWarningBeams(boss, playerX, playerY);
        attack::PlayShotSound(boss.laserSound);
    }
    if (p < cycle.starsUntil && attack::Every(p, kStarEvery, kStarsFrom)) {
        ShedStars(boss);
        attack::PlayShotSound(boss.shotSound1);
    }
    AgeBeams(boss);
    SteerBullets(boss);
    boss.UpdateLasers();
    boss.MoveBullets();
}

// Only this ring's sparks are listed; a spark that found no slot leaves its entry at -1. The
// ring's angles are (2 pi / N) i + base, in that float order.
void FrozenSparkAttack::ThrowRing(Boss& boss) {
    for (int& a : anchors) a = -1;
    const int n = kCycles[boss.difficulty].sparks;
    assert(n <= kAnchors);
    const float base = attack::RandomAngle();
    const float step = fm::kTwoPi / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        anchors[i] = boss.SpawnBullet({.state = BulletState::Sturdy,
                                       .x = boss.x,
                                       .y = boss.y,
                                       .angle = step * static_cast<float>(i) + base,
                                       .speed = kSparkSpeed,
                                       .kind = kSparkKind,
                                       .colour = kSparkColour,
                                       .graceFrames = kSparkGraceFrames});
    }
}

bool FrozenSparkAttack::IsSpark(const Boss& boss, int entry) const {
    const int i = anchors[entry];
    return i >= 0 && boss.bullets[i].state == BulletState::Sturdy;
}

// Each beam is aimed at where the ship is now and ends 30 pixels past it; it never follows.
void FrozenSparkAttack::FireWarningBeams(Boss& boss, float playerX, float playerY) const {
    for (int e = 0; e < kAnchors; ++e) {
        if (!IsSpark(boss, e)) continue;
        const Bullet& spark = boss.bullets[anchors[e]];
        const float dx = playerX - spark.x;
        const float dy = playerY - spark.y;
        boss.PlaceLaser({.halfWidth = kWarningHalfWidth,
                         .angle = fm::Atan2(dy, dx),
                         .length = fm::Hypot(dx, dy) + kBeamOvershoot,
                         .hitScale = 0.0f,
                         .rootX = spark.x,
                         .rootY = spark.y});
    }
}

// A star's draws come in the order angle, kind, colour, and only when it has a free slot; it
// drifts by vx, vy alone.
void FrozenSparkAttack::ShedStars(Boss& boss) const {
    const int m = kCycles[boss.difficulty].starsPerSpark;
    for (int e = 0; e < kAnchors; ++e) {
        if (!IsSpark(boss, e)) continue;
        const float x = boss.bullets[anchors[e]].x;
        const float y = boss.bullets[anchors[e]].y;
        for (int k = 0; k < m; ++k) {
            if (boss.FindFreeBullet() < 0) continue;
            const float angle = attack::RandomAngle();
            const int kind = RandomUpTo(2) != 0 ? kStarKind : kSmallSparkKind;
            const int colour = RandomUpTo(2) != 0 ? kStarColour : kPlainColour;
            boss.SpawnBullet({.x = x,
                              .y = y,
                              .vx = kStarDrift * fm::Cos(angle),
                              .vy = kStarDrift * fm::Sin(angle),
                              .angle = angle,
                              .speed = 0.0f,
                              .kind = kind,
                              .colour = colour,
                              .tag = kStarTag});
        }
    }
}

void FrozenSparkAttack::AgeBeams(Boss& boss) {
    for (int i = 0; i < Boss::kLaserCount; ++i) {
        Laser& l = boss.lasers[i];
        if (l.state <= 0) continue;
        if (l.age == kBeamTurnsDeadlyAtAge) {
            l.halfWidth = kDeadlyHalfWidth;
            l.hitScale = kDeadlyHitScale;
        }
        if (l.age == kBeamGoneAtAge) l.state = 0;
    }
}

// Ages are those before this frame's motion.
void FrozenSparkAttack::SteerBullets(Boss& boss) {
    for (Bullet& b : boss.bullets) {
        if (b.state == BulletState::Active && b.tag == kStarTag) {
            b.angle = b.angle + kStarSpin;
        } else if (b.state == BulletState::Sturdy) {
            if (b.age >= kSparkDriftsFromAge)
                b.speed = kSparkDriftSpeed;
            else if (AtTheEdge(b))
                b.speed = 0.0f;
        }
    }
}
