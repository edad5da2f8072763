#pragma once

#include "attacks/Attack.h"

struct Bullet;

// The survival card fought against the hidden boss: over cyan axes through the field's
// centre, every 600 frames a different curve is plotted in small bullets, mirrored or
// scrolled, and then every point bursts by its quadrant into a ring of bullets or thin beams.
class CurveGraphAttack : public Attack {
public:
    void Run(Boss& boss, float playerX, float playerY) override;

private:
    static void PlotCurve(Boss& boss, int cycle, int p);
    static void AgeBeams(Boss& boss);
    static void RunScripts(Boss& boss, int p, int t, float playerX, float playerY);
    static void StepGraphPoint(Boss& boss, int index, int p, int t);
    static void Burst(Boss& boss, float x, float y, int t);
    static void StepRingBullet(Bullet& b, float playerX, float playerY);
    static void DrawAxes();
};
