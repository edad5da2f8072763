#include "attacks/PlaceholderAttack.h"

#include "engine/Boss.h"

PlaceholderAttack::PlaceholderAttack(const AttackSetUp& setUp, bool startsWhileInterval)
    : setUp(setUp), startsWhileInterval(startsWhileInterval) {}

void PlaceholderAttack::Run(Boss& boss, float, float) {
    if (IsFirstFrame(boss)) {
        setUp.Begin(boss);
        if (startsWhileInterval) boss.timer = 0;
    }
    boss.MoveBullets();
}

bool PlaceholderAttack::IsFirstFrame(const Boss& boss) const {
    if (startsWhileInterval) return boss.phase == BossPhase::Interval;
    return boss.timer == 0;
}
