#include "attacks/AttackSetUp.h"

#include "engine/Boss.h"

void AttackSetUp::Begin(Boss& boss) const {
    boss.timeLeft = seconds + secondsPerDifficulty * boss.difficulty;
    boss.maxHp = hp;
    boss.hp = hp;
    boss.phase = phase;
    boss.exitMode = exitMode;
    boss.moveMode = moveMode;
}

void AttackSetUp::ShowSeason(Boss& boss) const {
    if (season >= 0) boss.spellTexture = season;
}
