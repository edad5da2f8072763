#include "attacks/AttackTable.h"

#include <cstring>

namespace {

constexpr BossPhase kFight = BossPhase::Fight;
constexpr BossPhase kBodiless = BossPhase::Bodiless;

// First-frame values of every slot: seconds (+ per difficulty), hit points, phase, exit
// mode, move mode, season picture.
constexpr AttackSetUp kSetUps[AttackTable::kSlots] = {
    {30, 0, 27500, kFight, 2, 2, -1},      // normal attack 1
    {30, 0, 20000, kFight, 0, 1, -1},      // normal attack 2
    {45, 0, 50000, kFight, 1, 1, 0},       // spring card
    {30, 0, 25000, kFight, 0, 2, -1},      // normal attack 3
    {45, 0, 50000, kFight, 1, 1, 1},       // summer card
    {30, 0, 25000, kFight, 0, 1, -1},      // normal attack 4
    {45, 0, 45000, kFight, 1, 1, 2},       // autumn card
    {30, 0, 25000, kFight, 0, 2, -1},      // normal attack 5
    {45, 0, 50000, kFight, 3, 1, 3},       // winter card
    {40, 10, 100000, kBodiless, 1, 1, -1}, // graph card: (difficulty + 4) x 10 seconds
    {120, 0, 100000, kBodiless, 0, 0, -1}, // final card
};

constexpr int kGraphSlot = 9;

const char* const kNames[AttackTable::kSlots] = {
    "",
    "",
    "\x8ft\x96\xb0\x81u\x8ft\x96\xb0\x8b\xc5\x82\xf0\x8ao\x82\xa6\x82\xb8\x81v",  // 春眠「春眠暁を覚えず」
    "",
    "\x89\xc4\x96\xb0\x81u\x91\xe9\x82\xcc\x92\xdc\x93\xfa\x8c\xf5\x81v",  // 夏眠「鷹の爪日光」
    "",
    "\x8fH\x96\xb0\x81u\x93J\x93" "e\x92n\x89\xb9\x91\xe4\x95\x97\x8fP\x97\x88\x81v",  // 秋眠「笛兎地音台風襲来」
    "",
    "\x93~\x96\xb0\x81u\x93~\x8f\xab\x8cR\x88\xea\x93\x80\x90\xaf\x81v",  // 冬眠「冬将軍一凍星」
    "\x81u\x8el\x8bG\x90\xdc\x81X\x82\xcc\x92" "e\x96\x8b\x83O\x83\x89\x83t\x81v",  // 「四季折々の弾幕グラフ」
    "\x8ft\x89\xc4\x8fH\x93~\x81u\x82\xb5\x81\x99\x82\xab\x89i\x96\xb0\x81v",  // 春夏秋冬「し☆き永眠」
};

}  // namespace

AttackTable::AttackTable() : twinSpiral(kSetUps[0]), barrierToss(kSetUps[1]) {
    for (int slot = 0; slot < kSlots; ++slot) {
        std::strncpy(attackNames[slot], kNames[slot], kNameBytes - 1);
        placeholders[slot] = PlaceholderAttack(kSetUps[slot], slot == kGraphSlot);
        slots[slot] = &placeholders[slot];
    }
    slots[0] = &twinSpiral;
    slots[1] = &barrierToss;
}
