#include "BattleWatch.h"

#include "app/Game.h"

BattleWatch::View BattleWatch::Look(const Game& game) {
    View v;
    v.inBattle = game.screen == Screen::Play;
    v.startSlot = game.practiceSlot;
    v.slot = game.boss.attackIndex;
    v.phase = game.boss.phase;
    v.timeLeft = game.boss.timeLeft;
    v.lives = game.player.lives;
    v.bombs = game.player.bombs;
    v.bombsPerLife = game.player.bombsPerLife;
    v.grazes = game.boss.grazeCount;
    v.difficulty = game.boss.difficulty;
    v.shotType = game.player.shotType;
    return v;
}

BattleWatch::Seen BattleWatch::Observe(const View& now, CardRecords& records, CardRecords::Kind kind) {
    Seen seen;
    if (!inBattle && !now.inBattle) return seen;
    if (!inBattle) {
        inBattle = true;
        inAttack = false;
        run = Run{};
        run.startSlot = now.startSlot;
        run.difficulty = now.difficulty;
        run.shotType = now.shotType;
        run.furthestSlot = now.slot;
        last = now;
    }
    if (!now.inBattle) {
        run.gameOver = last.lives < 0;
        if (inAttack) EndAttack(false, now, records, kind, seen);
        EndRun(records, kind, seen);
        return seen;
    }
    ++run.frames;
    run.grazes = now.grazes;
    // A death refills the bombs: fewer bombs with as many lives is a bomb, and so is a death
    // that leaves fewer than a new life brings.
    const bool lifeLost = now.lives < last.lives;
    const bool bomb = lifeLost ? now.bombs < now.bombsPerLife : now.bombs < last.bombs;
    if (lifeLost) run.livesLost += last.lives - now.lives;
    if (bomb) ++run.bombsUsed;
    const bool fighting = Fighting(now.phase);
    if (inAttack && (!fighting || now.slot != attackSlot)) EndAttack(true, now, records, kind, seen);
    if (!inAttack && fighting) {
        inAttack = true;
        attackSlot = now.slot;
        spoiled = false;
        if (now.slot > run.furthestSlot) run.furthestSlot = now.slot;
    }
    if (inAttack && (lifeLost || bomb)) spoiled = true;
    if (now.phase == BossPhase::Defeated || now.phase == BossPhase::Clearing) run.cleared = true;
    last = now;
    return seen;
}

BattleWatch::Seen BattleWatch::Abandon(CardRecords& records, CardRecords::Kind kind) {
    View gone = last;
    gone.inBattle = false;
    return Observe(gone, records, kind);
}

// `finished`: the attack ran out (its strength or its time at 0); otherwise the battle was
// left in it, by the last life or by leaving.
void BattleWatch::EndAttack(bool finished, const View& now, CardRecords& records, CardRecords::Kind kind, Seen& seen) {
    inAttack = false;
    // The boss keeps showing the seconds the attack ended with: 0 after a time-out.
    const bool outlasted = now.timeLeft <= 0;
    const bool captured = finished && !spoiled && (outlasted == (attackSlot == kSurvivalSlot));
    records.AddAttempt(kind, attackSlot, run.difficulty, run.shotType, captured, now.timeLeft);
    if (captured) run.captured[attackSlot] = true;
    seen.attackEnded = true;
    seen.attackSlot = attackSlot;
    seen.captured = captured;
    seen.timeLeft = finished ? now.timeLeft : last.timeLeft;
}

void BattleWatch::EndRun(CardRecords& records, CardRecords::Kind kind, Seen& seen) {
    inBattle = false;
    seen.runEnded = true;
    if (kind == CardRecords::Kind::Battle && run.startSlot == 0)
        records.AddRun(run.difficulty, run.shotType, run.cleared, run.livesLost);
}
