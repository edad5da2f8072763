#pragma once

#include "attacks/Attack.h"

struct Bullet;
struct Laser;

// The last card: the hidden boss stands at home while her four season forms circle her on a
// wide ellipse, each with its own stream — spring's hanging rain, summer's drops that come at
// the player, autumn's turning charms and winter's beam. Only the familiars can be shot, and
// every point of damage they take is taken off the boss; the card hardens at two thirds and
// one third of her hit points, or at 90 and 60 seconds left.
class SeasonFamiliarsAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

    // Escalation, tested at every use with the boss's values at that moment.
    static bool Level2(const Boss& boss);
    static bool Level3(const Boss& boss);

private:
    static void PlaceFamiliars(Boss& boss);
    static void Spring(Boss& boss);
    static void Summer(Boss& boss);
    void Autumn(Boss& boss);
    void Winter(Boss& boss, float playerX, float playerY);
    static void CircleAndPassOnDamage(Boss& boss);
    void SteerBeams(Boss& boss, float fullOpening);
    static void WinterStars(Boss& boss, const Laser& beam);
    static void RunScripts(Boss& boss, float playerX, float playerY);
    static void StepBullet(Bullet& b, float playerX, float playerY);

    // The random phase of the current autumn period, drawn at its first volley.
    int autumnPhase = 0;
    // Where the player stood when the last beam was fired; the beam stays aimed at it.
    float beamTargetX = 0.0f;
    float beamTargetY = 0.0f;
};
