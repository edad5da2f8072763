/*
 * Holds the battle's attacks and, for each slot, a row with its name, its opening values and a
 * pointer to its pattern. Run takes the slot for the current frame, lets the row's set-up write to
 * the boss when the boss's timer or phase marks a first frame, and then hands over to the attack
 * object. Run stores no progress of its own: whether an attack is starting is read from the boss
 * each time. A slot is simply a row's index, so inserting or moving a row renumbers the slots
 * after it.
 */
#include "attacks/AttackTable.h"

#include <cassert>
#include <cstring>

#include "attacks/BarrierTossAttack.h"
#include "attacks/CharmSpiralAttack.h"
#include "attacks/CharmSprinklerAttack.h"
#include "attacks/CurveGraphAttack.h"
#include "attacks/FrozenSparkAttack.h"
#include "attacks/GrainBurstAttack.h"
#include "attacks/RainFlowerAttack.h"
#include "attacks/RainbowRayAttack.h"
#include "attacks/SeasonFamiliarsAttack.h"
#include "attacks/SunSparkAttack.h"
#include "attacks/TwinSpiralAttack.h"
#include "engine/Boss.h"

// Every attack of the battle, held by value and built once with the table.
struct AttackTable::Attacks {
    // The order here is free, as rows point to the attacks by name: curveGraph is declared seventh
    // but sits in slot 9. The set-up resets only boss fields, so anything an attack object stores
    // itself lasts until that attack changes it.
    TwinSpiralAttack twinSpiral;
    BarrierTossAttack barrierToss;
    RainFlowerAttack rainFlower;
    SunSparkAttack sunSpark;
    RainbowRayAttack rainbowRay;
    CharmSpiralAttack charmSpiral;
    CurveGraphAttack curveGraph;
    SeasonFamiliarsAttack seasonFamiliars;
    CharmSprinklerAttack charmSprinkler;
    GrainBurstAttack grainBurst;
    FrozenSparkAttack frozenSpark;
};

namespace {

constexpr BossPhase kFight = BossPhase::Fight;
constexpr BossPhase kBodiless = BossPhase::Bodiless;

// How the attacks end.
constexpr ExitMode kStays{};
constexpr ExitMode kLeavesForNewCostume{.leaves = true, .newCostume = true, .spellCard = true};
constexpr ExitMode kLeaves{.leaves = true};
constexpr ExitMode kLeavesAfterCard{.leaves = true, .spellCard = true};

// 春眠「春眠暁を覚えず」
constexpr char kSpringName[] = "\x8ft\x96\xb0\x81u\x8ft\x96\xb0\x8b\xc5\x82\xf0\x8ao\x82\xa6\x82\xb8\x81v";
// 夏眠「鷹の爪日光」
constexpr char kSummerName[] = "\x89\xc4\x96\xb0\x81u\x91\xe9\x82\xcc\x92\xdc\x93\xfa\x8c\xf5\x81v";
// 秋眠「笛兎地音台風襲来」
constexpr char kAutumnName[] = "\x8fH\x96\xb0\x81u\x93J\x93\x65\x92n\x89\xb9\x91\xe4\x95\x97\x8fP\x97\x88\x81v";
// 冬眠「冬将軍一凍星」
constexpr char kWinterName[] = "\x93~\x96\xb0\x81u\x93~\x8f\xab\x8cR\x88\xea\x93\x80\x90\xaf\x81v";
// 「四季折々の弾幕グラフ」
constexpr char kGraphName[] = "\x81u\x8el\x8bG\x90\xdc\x81X\x82\xcc\x92\x65\x96\x8b\x83O\x83\x89\x83t\x81v";
// 春夏秋冬「し☆き永眠」
constexpr char kFinalName[] = "\x8ft\x89\xc4\x8fH\x93~\x81u\x82\xb5\x81\x99\x82\xab\x89i\x96\xb0\x81v";

}  // namespace

// The rows take addresses inside *attacks, so attacks must be declared before rows in the class:
// members are initialised in declaration order, whatever the order written here. The objects live
// on the heap and stay put for the table's lifetime, which keeps those pointers valid.
AttackTable::AttackTable()
    : attacks(std::make_unique<Attacks>()),
      rows{
          // name, {seconds, per difficulty, hp, phase, exit, move mode, season, first frame}
          {"",
           {.seconds = 30, .hp = 27500, .phase = kFight, .exit = kLeaves, .moveMode = kMoveFliesHome},
           &attacks->twinSpiral},
          {"",
           {.seconds = 30, .hp = 20000, .phase = kFight, .exit = kStays, .moveMode = kMoveFree},
           &attacks->barrierToss},
          {kSpringName,
           {.seconds = 45,
            .hp = 50000,
            .phase = kFight,
            .exit = kLeavesForNewCostume,
            .moveMode = kMoveFree,
            .season = 0},
           &attacks->rainFlower},
          {"",
           {.seconds = 30, .hp = 25000, .phase = kFight, .exit = kStays, .moveMode = kMoveFliesHome},
           &attacks->sunSpark},
          {kSummerName,
           {.seconds = 45,
            .hp = 50000,
            .phase = kFight,
            .exit = kLeavesForNewCostume,
            .moveMode = kMoveFree,
            .season = 1},
           &attacks->rainbowRay},
          {"",
           {.seconds = 30, .hp = 25000, .phase = kFight, .exit = kStays, .moveMode = kMoveFree},
           &attacks->charmSpiral},
          {kAutumnName,
           {.seconds = 45,
            .hp = 45000,
            .phase = kFight,
            .exit = kLeavesForNewCostume,
            .moveMode = kMoveFree,
            .season = 2},
           &attacks->charmSprinkler},
          {"",
           {.seconds = 30, .hp = 25000, .phase = kFight, .exit = kStays, .moveMode = kMoveFliesHome},
           &attacks->grainBurst},
          {kWinterName,
           {.seconds = 45, .hp = 50000, .phase = kFight, .exit = kLeavesAfterCard, .moveMode = kMoveFree, .season = 3},
           &attacks->frozenSpark},
          // The graph card is told by the boss still pausing rather than by timer 0, and
          // restarts the timer itself; its time grows with the difficulty: 40, 50, 60 seconds.
          {kGraphName,
           {.seconds = 40,
            .secondsPerDifficulty = 10,
            .hp = 100000,
            .phase = kBodiless,
            .exit = kLeavesForNewCostume,
            .moveMode = kMoveFree,
            .firstFrame = FirstFrame::WhilePausing},
           &attacks->curveGraph},
          {kFinalName,
           {.seconds = 120, .hp = 100000, .phase = kBodiless, .exit = kStays, .moveMode = kMoveStill},
           &attacks->seasonFamiliars},
      } {
    // strncpy fills the rest of a shorter name with zeros, but the last byte of each buffer is not
    // written here; a name that fills the space relies on that byte already being zero.
    for (int slot = 0; slot < kSlots; ++slot) std::strncpy(attackNames[slot], rows[slot].name, kNameBytes - 1);
}

// Defined here because the unique_ptr can delete Attacks only where that type is complete.
AttackTable::~AttackTable() = default;

// The slot must be from 0 to kSlots - 1; the assert checks this only when NDEBUG is not defined.
const AttackRow& AttackTable::Row(int slot) const {
    assert(slot >= 0 && slot < kSlots);
    return rows[slot];
}

// The pointer leads into the table's own copy, so it must not be used after the table is gone.
const char* AttackTable::Name(int slot) const {
    assert(slot >= 0 && slot < kSlots);
    return attackNames[slot];
}

// The first-frame set-up comes before the season picture, which the driver clears before
// every call, and both before the attack's own pattern.
void AttackTable::Run(int slot, Boss& boss, float playerX, float playerY) {
    const AttackRow& row = Row(slot);
    // For the graph card on Hard, Begin sets 40 + 10 * 2 = 60 seconds, restarts the timer and
    // replaces Interval with Bodiless, so the test fails on the next call. Other rows rely on the
    // driver moving the timer past 0; a timer held at 0 would refill hp every frame.
    if (row.setUp.IsFirstFrame(boss)) row.setUp.Begin(boss);
    row.setUp.ShowSeason(boss);
    // The first frame runs the pattern too, so the attack already sees its full hp and a timer of
    // 0.
    row.attack->Run(boss, playerX, playerY);
}
