#pragma once

#include <memory>

#include "attacks/AttackSetUp.h"

class Attack;
class Boss;

// One row per attack of the battle: its name, its first-frame set-up and the attack itself.
struct AttackRow {
    const char* name = "";  // Shift-JIS; empty for the normal attacks
    AttackSetUp setUp;
    Attack* attack = nullptr;
};

// The eleven attacks of the battle, in the order they are fought. The rows live in
// AttackTable.cpp, the one place an attack is added: its file pair in this folder, a member
// for it in AttackTable::Attacks and its row. Every attack is held by value, built once with
// the Boss; whatever it keeps from frame to frame is a member of its class, and
// Boss::StartBattle does not reset it.
class AttackTable {
public:
    static constexpr int kSlots = 11;
    static constexpr int kNameBytes = 100;

    AttackTable();
    ~AttackTable();
    AttackTable(const AttackTable&) = delete;
    AttackTable& operator=(const AttackTable&) = delete;

    // One frame of the attack in `slot`: the steps every attack shares, then its own.
    void Run(int slot, Boss& boss, float playerX, float playerY);

    const AttackRow& Row(int slot) const;
    const char* Name(int slot) const;  // Shift-JIS, zero-padded
    // The attack alone, without the shared steps (for tests of an attack's own script).
    Attack& operator[](int slot) { return *Row(slot).attack; }

    // Shift-JIS, zero-padded; empty for the normal attacks.
    char attackNames[kSlots][kNameBytes] = {};

private:
    struct Attacks;
    std::unique_ptr<Attacks> attacks;
    AttackRow rows[kSlots];
};
