#pragma once

#include <cstdint>

#include "attacks/Attack.h"
#include "attacks/BarrierTossAttack.h"
#include "attacks/PlaceholderAttack.h"
#include "attacks/TwinSpiralAttack.h"

// The eleven attacks of the battle, in the order they are fought, and their names.
//
// How an attack is written:
//   - one class derived from Attack per file pair in this folder, named after what it does
//     (TwinSpiralAttack, BarrierTossAttack, ...);
//   - the table holds every attack by value, so each is built once with the Boss and nothing
//     is allocated afterwards; whatever an attack keeps from frame to frame (random offsets,
//     the index of its familiar, its carriers) is a member of its class, outside the Boss
//     record, and is not reset by Boss::StartBattle;
//   - Run(boss, playerX, playerY) is called once per frame while boss.timer >= 0 and no
//     conversation runs: first-frame set-up (an AttackSetUp's Begin), the season picture
//     (ShowSeason, every frame), volleys through boss.SpawnBullet (lowest free slot, or -1
//     and the bullet is skipped), the script over the live bullets, and boss.MoveBullets() last
//     (after boss.UpdateLasers() where lasers are used);
//   - to give a slot its own attack, add a member of the new class below and point its entry
//     of `slots` at it in the constructor, in place of the placeholder.
class AttackTable {
public:
    static constexpr int kSlots = 11;
    static constexpr int kNameBytes = 100;

    AttackTable();
    AttackTable(const AttackTable&) = delete;
    AttackTable& operator=(const AttackTable&) = delete;

    Attack& operator[](int slot) { return *slots[slot]; }

    // Shift-JIS, zero-padded; empty for the normal attacks.
    char attackNames[kSlots][kNameBytes] = {};

private:
    TwinSpiralAttack twinSpiral;    // slot 0
    BarrierTossAttack barrierToss;  // slot 1
    PlaceholderAttack placeholders[kSlots];
    Attack* slots[kSlots] = {};
};
