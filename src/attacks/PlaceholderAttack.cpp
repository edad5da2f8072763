/*
 * Rewrites the spell texture to -1 every frame, before moving the bullets.
 */
#include "attacks/PlaceholderAttack.h"

#include "engine/Boss.h"

void PlaceholderAttack::Run(Boss& boss, float, float) {
    boss.spellTexture = -1;
    boss.MoveBullets();
}
