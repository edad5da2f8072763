/*
 * The timer alone decides each frame: frame 0 puts the boss on its home, one frame in every 300
 * starts a drift, and the difficulty picks how often a burst leaves from wherever the boss then
 * is. Nothing steers a grain after it is spawned.
 */
#include "attacks/GrainBurstAttack.h"

#include "attacks/AttackHelpers.h"
#include "engine/Boss.h"
#include "engine/Field.h"

namespace {

constexpr attack::PerDifficulty<int> kBurstEvery{9, 5, 2};
constexpr int kGrainsPerBurst = 8;
constexpr int kGrainKind = 18;
constexpr int kWanderCycle = 300;
constexpr int kWanderAt = 210;  // of each cycle
constexpr int kWanderFrames = 60;

}  // namespace

void GrainBurstAttack::Run(Boss& boss, float, float) {
    const int t = boss.timer;
    if (t == 0) {
        boss.x = field::kHomeX;
        boss.y = field::kHomeY;
    }
    // Drifts begin at frames 210, 510, 810 and so on.
    if (t % kWanderCycle == kWanderAt) boss.Wander(kWanderFrames);
    if (attack::Every(t, kBurstEvery[boss.difficulty])) {
        Burst(boss);
        attack::PlayShotSound(boss.shotSound1);
    }
    boss.MoveBullets();
}

// A grain's draws come in the order speed, angle, colour, and only when it has a free slot.
void GrainBurstAttack::Burst(Boss& boss) {
    for (int k = 0; k < kGrainsPerBurst; ++k) {
        if (boss.FindFreeBullet() < 0) continue;
        // A draw of 250 gives 2.5 + 1.5 = 4.0; a draw of 0 still leaves 1.5.
        const float speed = static_cast<float>(RandomUpTo(400)) / 100.0f + 1.5f;
        const float angle = attack::RandomAngle();
        const int colour = RandomUpTo(1);
        boss.SpawnBullet(
            {.x = boss.x, .y = boss.y, .angle = angle, .speed = speed, .kind = kGrainKind, .colour = colour});
    }
}
