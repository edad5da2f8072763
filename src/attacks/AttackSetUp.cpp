/*
 * Writes an attack's opening values to the boss on its first frame, and its season picture
 * whenever asked.
 */
#include "attacks/AttackSetUp.h"

#include "engine/Boss.h"

bool AttackSetUp::IsFirstFrame(const Boss& boss) const {
    if (firstFrame == FirstFrame::WhilePausing) return boss.phase == BossPhase::Interval;
    return boss.timer == 0;
}

void AttackSetUp::Begin(Boss& boss) const {
    boss.timeLeft = seconds + secondsPerDifficulty * boss.difficulty;
    if (firstFrame == FirstFrame::WhilePausing) boss.timer = 0;
    boss.maxHp = hp;
    boss.hp = hp;
    // Leaving Interval here also keeps a WhilePausing attack from being set up again next frame.
    boss.phase = phase;
    boss.exitMode = exit.Code();
    boss.moveMode = moveMode;
}

void AttackSetUp::ShowSeason(Boss& boss) const {
    if (season >= 0) boss.spellTexture = season;
}
