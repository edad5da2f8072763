// The battle scene the battle benchmarks draw: a spell card in full swing, the boss with its
// circle and four familiars, and `live` bullets scattered over the pool that stay inside the
// field for the whole run (slow, away from the edges). One bullet in eight is faded.
#pragma once

#include "BenchSupport.h"
#include "engine/Boss.h"
#include "engine/FloatMath.h"

enum class BulletMix {
    AllKinds,   // every kind 0..18 equally often, the big balls and long beams included
    AsAttacks,  // the kinds roughly as often as the attacks fire them: mostly small ones
};

inline const char* MixName(BulletMix mix) { return mix == BulletMix::AllKinds ? "all-kinds" : "as-attacks"; }

namespace battle_scene {

// Relative shares of kinds 0..18 in the attacks' volleys: rain, drops, rice, grains, rays and
// charms are the bulk; a few big sparks and balls.
constexpr int kAttackShares[19] = {10, 10, 6, 12, 0, 3, 0, 0, 0, 12, 0, 1, 0, 8, 8, 14, 10, 0, 10};

inline int PickKind(BenchRandom& random, BulletMix mix) {
    if (mix == BulletMix::AllKinds) return static_cast<int>(random.Next() % 19);
    int total = 0;
    for (int share : kAttackShares) total += share;
    int pick = static_cast<int>(random.Next() % static_cast<uint32_t>(total));
    int kind = 0;
    while (pick >= kAttackShares[kind]) pick -= kAttackShares[kind++];
    return kind;
}

// Two familiars drawn plainly, two additively, around the boss.
inline void PlaceFamiliars(Boss& boss) {
    const Familiar looks[4] = {
        {.x = 236.0f, .y = 200.0f, .angle = 0.3f, .radius = 20.0f, .state = 11, .image = 0, .hp = 100},
        {.x = 436.0f, .y = 200.0f, .angle = 1.1f, .radius = 20.0f, .state = 12, .image = 0, .hp = 100},
        {.x = 286.0f, .y = 280.0f, .angle = 2.0f, .radius = 20.0f, .state = 11, .image = 1, .hp = 100},
        {.x = 386.0f, .y = 280.0f, .angle = 4.0f, .radius = 20.0f, .state = 12, .image = 3, .hp = 100},
    };
    for (int i = 0; i < 4; ++i) boss.familiars[i] = looks[i];
}

}  // namespace battle_scene

// The boss fighting a spell card at home, with its circle.
inline void StartSpellFight(Boss& boss, int timer) {
    boss.StartBattle(2);
    boss.phase = BossPhase::Fight;
    boss.timer = timer;
    boss.x = 336.0f;
    boss.y = 150.0f;
    boss.exitMode = 1;
    boss.maxHp = boss.hp = 50000;
    boss.timeLeft = 45;
}

inline void BuildBattleScene(Boss& boss, int live, BulletMix mix = BulletMix::AllKinds) {
    StartSpellFight(boss, 200);
    battle_scene::PlaceFamiliars(boss);
    BenchRandom random;
    for (int i = 0; i < BulletPool::kSize; ++i) {
        int kind = battle_scene::PickKind(random, mix);
        BulletState state = random.Next() % 8 == 0   ? BulletState::Faded
                            : random.Next() % 4 == 0 ? BulletState::Sturdy
                                                     : BulletState::Active;
        boss.SpawnBullet({.state = state,
                          .x = random.Between(100, 572),
                          .y = random.Between(100, 620),
                          .angle = random.Between(0, fm::kTwoPi),
                          .speed = random.Between(0, 0.2f),
                          .kind = kind,
                          .colour = static_cast<int>(random.Next() % (kind == 18 ? 9 : 8)),
                          .graceFrames = 0});
    }
    for (int left = BulletPool::kSize; left > live;) {
        int i = static_cast<int>(random.Next() % BulletPool::kSize);
        if (!boss.bullets[i].IsLive()) continue;
        boss.FreeBullet(i);
        --left;
    }
}

inline int LiveBulletCount(const Boss& boss) {
    int n = 0;
    for (const Bullet& b : boss.bullets) n += b.IsLive();
    return n;
}
