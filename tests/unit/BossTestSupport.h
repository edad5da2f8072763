#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ResetSingletons.h"
#include "attacks/Attack.h"
#include "attacks/AttackTable.h"
#include "engine/Boss.h"
#include "platform.h"

namespace boss_test {

// The slot of the attack of class T in the battle's table, so that a test follows its attack
// wherever the table puts it.
template <class T>
int SlotOf() {
    static const AttackTable table;
    for (int slot = 0; slot < AttackTable::kSlots; ++slot)
        if (dynamic_cast<const T*>(table.Row(slot).attack) != nullptr) return slot;
    std::abort();  // every attack class has a row
}

// A fresh recording backend and a Boss built and loaded on it.
inline std::unique_ptr<Boss> NewBoss() {
    testutil::ResetSingletons();
    auto boss = std::make_unique<Boss>();
    boss->Load();
    rec::ClearCalls();
    return boss;
}

inline int Plays(int32_t sound) {
    int n = 0;
    for (const rec::Call& c : rec::CallsNamed("PlaySoundHandle"))
        if (c.num[0] == sound) ++n;
    return n;
}

inline std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const rec::Call& c : rec::Calls()) ops.push_back(c.op);
    return ops;
}

inline int Drive(Boss& boss, int damage = 0, int talking = 0) {
    return boss.Drive(336.0f, 540.0f, nullptr, damage, false, talking != 0);
}

// Drives frames until the attack of `slot` has run its first frame (timer 1 after it).
inline void DriveToFirstFrameOf(Boss& boss, int slot) {
    while (!(boss.attackIndex == slot && boss.timer == 0)) Drive(boss);
    Drive(boss);
}

// A battle of `difficulty` paused just before the first frame of the attack in `slot`, with
// the boss at home: the next Drive runs that attack with timer 0.
inline void StartAt(Boss& boss, int slot, int difficulty) {
    boss.StartBattle(difficulty);
    boss.attackIndex = slot;
    boss.timer = 0;
    boss.x = 336.0f;
    boss.y = 150.0f;
}

// A new boss in the attack of `slot` on `difficulty`, past its first frame, its pool emptied and
// the calls cleared, about to run frame t: what an attack's later frames are tested from.
inline std::unique_ptr<Boss> PastFirstFrame(int slot, int difficulty, int t) {
    auto boss = NewBoss();
    StartAt(*boss, slot, difficulty);
    Drive(*boss);
    boss->bullets.FreeAll();
    boss->timer = t;
    rec::ClearCalls();
    return boss;
}

// The maxima RandomUpTo was called with since the calls were last cleared.
inline std::vector<int> RandomMaxima() {
    std::vector<int> maxima;
    for (const rec::Call& c : rec::CallsNamed("RandomUpTo")) maxima.push_back(static_cast<int>(c.num[0]));
    return maxima;
}

inline int LiveBullets(const Boss& boss) {
    int n = 0;
    for (const Bullet& b : boss.bullets) n += b.IsLive();
    return n;
}

}  // namespace boss_test
