#include "attacks/CharmSprinklerAttack.h"

#include <cassert>

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/Field.h"

namespace {

struct Pace {
    int throwEvery;  // frames between carriers
    int charms;      // per ring
};
constexpr attack::PerDifficulty<Pace> kPace{{360, 3}, {240, 4}, {180, 5}};

constexpr int kWanderEvery = 120;
constexpr int kWanderFrames = 90;

constexpr float kCarrierSpeed = 2.0f;
constexpr int kCarrierKind = 11;
constexpr int kCarrierColour = 3;
constexpr int kPhaseDraw = 62831;  // the carrier's tag: its rings' turn, tag / 10000 radians

constexpr int kSprinklesFromAge = 60;
constexpr int kSprinkleEvery = 10;
constexpr float kSprinkleMargin = 10.0f;  // beyond the field's edges, strict

constexpr float kCharmSpeed = 4.0f;
constexpr int kCharmKind = 13;
constexpr int kLastCharmColour = 7;  // colours drawn 0..7
constexpr float kTurnFramesPerRadian = 37.0f;

constexpr int kGraceFrames = 10;

bool InSprinkleRange(const Bullet& b) {
    return b.x > -kSprinkleMargin && b.x < field::kWidth + kSprinkleMargin && b.y > -kSprinkleMargin &&
           b.y < field::kHeight + kSprinkleMargin;
}

}  // namespace

int CharmSprinklerAttack::Carrier(int entry) const {
    assert(entry >= 0 && entry < kCarriers);
    return carriers[entry];
}

void CharmSprinklerAttack::Run(Boss& boss, float playerX, float playerY) {
    const int t = boss.timer;
    if (t == 0)
        for (int& e : carriers) e = -1;
    if (attack::Every(t, kWanderEvery, kWanderEvery)) boss.Wander(kWanderFrames);
    if (attack::Every(t, kPace[boss.difficulty].throwEvery)) {
        Throw(boss, playerX, playerY);
        attack::PlayShotSound(boss.shotSound2);
    }
    if (attack::Every(t, kSprinkleEvery)) Sprinkle(boss);
    boss.MoveBullets();
}

// A carrier thrown while all four entries are taken is never recorded: it flies on as a plain
// sturdy ball and never sprinkles.
void CharmSprinklerAttack::Throw(Boss& boss, float playerX, float playerY) {
    if (boss.FindFreeBullet() < 0) return;
    const float angle = attack::Aim(boss.x, boss.y, playerX, playerY);
    const int i = boss.SpawnBullet({.state = BulletState::Sturdy,
                                    .x = boss.x,
                                    .y = boss.y,
                                    .angle = angle,
                                    .speed = kCarrierSpeed,
                                    .kind = kCarrierKind,
                                    .colour = kCarrierColour,
                                    .graceFrames = kGraceFrames,
                                    .tag = RandomUpTo(kPhaseDraw)});
    for (int& e : carriers) {
        if (e >= 0) continue;
        e = i;
        break;
    }
}

// An entry lets go only when this check finds its carrier beyond the margin. One whose ball
// vanished before that keeps its entry: it is passed over while the slot holds anything but a
// sturdy bullet, and sprinkles from whichever sturdy bullet takes that slot next.
void CharmSprinklerAttack::Sprinkle(Boss& boss) {
    for (int& e : carriers) {
        if (e < 0) continue;
        const Bullet& carrier = boss.bullets[e];
        if (carrier.state != BulletState::Sturdy || carrier.age < kSprinklesFromAge) continue;
        if (!InSprinkleRange(carrier)) {
            e = -1;
            continue;
        }
        SprayRing(boss, carrier.x, carrier.y, carrier.tag);
        attack::PlayShotSound(boss.shotSound1);
    }
}

// The ring turns 10/37 radian from one spray to the next, offset by the carrier's own phase.
void CharmSprinklerAttack::SprayRing(Boss& boss, float x, float y, int tag) {
    const int n = kPace[boss.difficulty].charms;
    const float turn = static_cast<float>(boss.timer) / kTurnFramesPerRadian;
    const float phase = static_cast<float>(tag) / 10000.0f;
    for (int k = 0; k < n; ++k) {
        if (boss.FindFreeBullet() < 0) continue;
        boss.SpawnBullet({.x = x,
                          .y = y,
                          .angle = attack::RingAngle(k, n) + turn + phase,
                          .speed = kCharmSpeed,
                          .kind = kCharmKind,
                          .colour = RandomUpTo(kLastCharmColour),
                          .graceFrames = kGraceFrames});
    }
}
