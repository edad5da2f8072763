#pragma once

#include <cstdint>

#include "presentation/AbstractBack.h"

class AttackTable;

// The play field's background. Each season is a strip of two 700-pixel tiles of one picture,
// the second mirrored, that scrolls left; between attacks the boss's exit moves it on to the
// next season, whose still picture first grows out of the field's centre.
class Back01 : public AbstractBack {
public:
    // One tile of a season's strip: its picture and its top-left corner.
    class Quadrangle {
    public:
        int32_t image = -1;
        float x = 0.0f;
        float y = 0.0f;
    };

    static constexpr int32_t kFourSeasons = -2;
    static constexpr int32_t kNeutral = -1;
    static constexpr int32_t kSpring = 0;
    static constexpr int32_t kSummer = 1;
    static constexpr int32_t kAutumn = 2;
    static constexpr int32_t kWinter = 3;
    static constexpr int kSeasons = 4;
    static constexpr int kStills = 6;
    static constexpr int32_t kTransitionFrames = 240;

    Back01();
    void Load();  // the six still pictures, then both tiles of each season in season order

    // The boss's exitSignal as the last frame left it: 1 moves on to the next picture, -1 (a new
    // battle) goes back to the neutral one; a running change advances by one frame.
    void FollowBoss(int32_t exitSignal);
    bool Update() override;  // scrolls the current season's strip; only for a season at rest
    void Draw() override;

    // Straight into the picture the battle shows while the attack in `slot` of `table` runs, at
    // rest, its strip from the start, as if the boss had left every attack before it.
    void ShowSeasonOfSlot(const AttackTable& table, int slot);

    double zoom = 1.0;  // size of the still picture while a change runs
    int32_t stillImages[kStills] = {-1, -1, -1, -1, -1, -1};
    Quadrangle quads[kSeasons][2];
    int32_t season = kNeutral;
    int32_t transition = -1;  // frames into a change; -1 none

private:
    void EnterSeason(int32_t next);
    int32_t StillOf(int32_t which) const;
};
