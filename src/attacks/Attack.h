#pragma once

class Boss;

// One attack of the battle: its own pattern, one frame per call. The table (AttackTable.cpp)
// has already done the steps every attack shares — the first-frame set-up from the attack's
// row and the season picture — so Run starts at the attack's own pattern: boss movement,
// volleys, the script over its bullets, and boss.MoveBullets() last (after boss.UpdateLasers()
// where lasers are used). boss.timer is 0 in the first call and grows by one per call.
class Attack {
public:
    virtual ~Attack() = default;
    virtual void Run(Boss& boss, float playerX, float playerY) = 0;
};
