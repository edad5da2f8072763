// Checking builds (asserts on, as in build-sanitize) stop at an index outside its pool or table
// instead of reading or writing beside it.
#include <gtest/gtest.h>

#include <functional>

#include "BossTestSupport.h"
#include "attacks/AttackHelpers.h"
#include "engine/FreeSlotMap.h"

namespace {

#ifdef NDEBUG
// With NDEBUG set, assert() expands to nothing, so the faults below would really touch memory
// outside the tables. Keeping the test's name and skipping it shows in the report that the checks
// did not run.
TEST(IndexCheckDeathTest, StopsAtAnIndexOutsideItsPoolOrTable) { GTEST_SKIP() << "asserts are off in this build"; }
#else
TEST(IndexCheckDeathTest, StopsAtAnIndexOutsideItsPoolOrTable) {
    struct Case {
        const char* what;
        std::function<void(Boss&)> fault;
    };
    // Each constant is a count, so using it as an index is the first value out of range, and -1 is
    // the nearest one below. A pool of n slots accepts 0 to n - 1.
    const Case cases[] = {
        {"spawned bullet kind", [](Boss& b) { b.SpawnBullet({.kind = Boss::kBulletKinds}); }},
        {"spawned bullet colour", [](Boss& b) { b.SpawnBullet({.colour = Boss::kKindCells}); }},
        {"negative bullet colour", [](Boss& b) { b.SpawnBullet({.colour = -1}); }},
        {"bullet index", [](Boss& b) { b.bullets[BulletPool::kSize].x = 0.0f; }},
        {"bullet freed by index", [](Boss& b) { b.FreeBullet(-1); }},
        {"kind drawn",
         [](Boss& b) {
             // Spawned with a good kind and spoiled afterwards, since SpawnBullet checks the kind
             // itself and would stop before the drawing was reached.
             b.bullets[b.SpawnBullet({})].kind = Boss::kBulletKinds;
             b.DrawBattle();
         }},
        {"kind hit-tested",
         [](Boss& b) {
             b.bullets[b.SpawnBullet({})].kind = -1;
             b.TestPlayerHit(0.0f, 0.0f);
         }},
        {"laser image set", [](Boss& b) { b.PlaceLaser({.imageSet = Boss::kLaserImageSets}); }},
        {"laser colour", [](Boss& b) { b.PlaceLaser({.colour = Boss::kKindCells}); }},
        {"laser drawn",
         [](Boss& b) {
             // Spoiled after placing for the same reason: PlaceLaser has its own check on the
             // image set.
             b.lasers[b.PlaceLaser({})].imageSet = Boss::kLaserImageSets;
             b.DrawBattle();
         }},
        {"familiar image",
         [](Boss& b) {
             b.familiars[0] = {.state = 1, .image = Boss::kFamiliarImages};
             b.DrawBattle();
         }},
        {"costume",
         [](Boss& b) {
             b.costume = Boss::kCostumes;
             b.DrawBattle();
         }},
        {"difficulty", [](Boss& b) { b.StartBattle(3); }},
        {"difficulty table",
         [](Boss&) {
             (void)attack::PerDifficulty<int>{1, 2, 3}[-1];
         }},
        {"attack slot run", [](Boss& b) { b.attackTable->Run(Boss::kAttackSlots, b, 0.0f, 0.0f); }},
        {"attack slot named",
         [](Boss& b) {
             b.attackIndex = Boss::kAttackSlots;
             b.UpdateBoss(0, false);
         }},
        {"practice slot", [](Boss& b) { b.SkipToSlot(-1); }},
        {"free-slot map",
         [](Boss&) {
             FreeSlotMap<100> map;
             map.MarkUsed(100);
         }},
    };
    for (const Case& c : cases) {
        // A new boss with a running battle for each case, so no case depends on another.
        auto boss = boss_test::NewBoss();
        boss->StartBattle(1);
        // The fault runs in a child process, which leaves this one intact for the next case. Dying
        // is not enough: "Assertion" must appear on stderr, so a plain crash fails the test.
        EXPECT_DEATH(c.fault(*boss), "Assertion") << c.what;
    }
}
#endif

}  // namespace
