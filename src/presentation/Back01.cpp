#include "presentation/Back01.h"

#include <algorithm>
#include <cassert>

#include "attacks/AttackTable.h"
#include "engine/Field.h"
#include "platform.h"

namespace {

// Neutral, FourSeasons, then the four seasons.
constexpr const char* kStillPaths[Back01::kStills] = {
    "./dat/img/back/normal/katakana.png", "./dat/img/back/normal/shiki.png",  "./dat/img/back/normal/spring.png",
    "./dat/img/back/normal/summer.png",   "./dat/img/back/normal/autumn.png", "./dat/img/back/normal/winter.png",
};
constexpr int kFirstSeasonStill = 2;

constexpr float kTileWidth = 700.0f;
constexpr float kScrollPerFrame = 2.0f;
// A season's strip starts with its first tile centred on the field.
constexpr float kStartX = (field::kWidth - kTileWidth) / 2.0f;
constexpr int32_t kGrowFrom = 150;  // the new picture stays hidden until then
constexpr double kGrowFrames = 60.0;

int32_t NextSeason(int32_t season) {
    if (season == Back01::kNeutral) return Back01::kSpring;
    if (season == Back01::kWinter) return Back01::kFourSeasons;
    if (season == Back01::kFourSeasons) return Back01::kNeutral;
    return season + 1;
}

}  // namespace

Back01::Back01() {
    for (Quadrangle* tiles : quads) tiles[1].x = kTileWidth;
}

void Back01::Load() {
    for (int i = 0; i < kStills; ++i) stillImages[i] = LoadImageFile(kStillPaths[i], 0);
    // Every tile holds a picture of its own, even the two of one season.
    for (int s = 0; s < kSeasons; ++s)
        for (Quadrangle& tile : quads[s]) tile.image = LoadImageFile(kStillPaths[kFirstSeasonStill + s], 0);
}

void Back01::FollowBoss(int32_t exitSignal) {
    if (exitSignal == 1) {
        transition = 0;
        EnterSeason(NextSeason(season));
    } else if (exitSignal == -1) {
        transition = -1;
        season = kNeutral;
        zoom = 1.0;
    }
    if (transition < 0) return;
    transition = transition + 1;
    if (transition == kTransitionFrames) transition = -1;
    // Also 0 on the frame the change ends: the strip or still picture is drawn without it then.
    zoom = transition < kGrowFrom ? 0.0 : std::min(static_cast<double>(transition - kGrowFrom) / kGrowFrames, 1.0);
}

void Back01::EnterSeason(int32_t next) {
    season = next;
    if (season < 0) return;
    quads[season][0].x = kStartX;
    quads[season][1].x = kStartX + kTileWidth;
}

// A tile that has left the field on the left takes its place behind the other one.
bool Back01::Update() {
    assert(season >= 0 && season < kSeasons);
    for (Quadrangle& tile : quads[season]) {
        tile.x = tile.x - kScrollPerFrame;
        if (tile.x < -kTileWidth) tile.x = tile.x + 2.0f * kTileWidth;
    }
    return true;
}

// The second tile is mirrored, so each seam joins a picture edge to that same edge.
void Back01::Draw() {
    SetBilinear(1);
    if (transition >= 0) {
        DrawImageRotatedF(field::kCentreX, field::kCentreY, zoom, 0.0, StillOf(season), 0, 0, 0);
    } else if (season >= 0) {
        const Quadrangle* tiles = quads[season];
        DrawImageAtF(tiles[0].x, tiles[0].y, tiles[0].image, 0);
        DrawImageMirroredF(tiles[1].x, tiles[1].y, tiles[1].image, 0);
    } else {
        DrawImageRotatedF(field::kCentreX, field::kCentreY, 1.0, 0.0, StillOf(season), 0, 0, 0);
    }
    SetBilinear(0);
}

// Each time the boss leaves after an attack the battle moves the picture on once, so the
// attack rows before `slot` say which picture it shows.
void Back01::ShowSeasonOfSlot(const AttackTable& table, int slot) {
    assert(slot >= 0 && slot < AttackTable::kSlots);
    int32_t shown = kNeutral;
    for (int passed = 0; passed < slot; ++passed)
        if (table.Row(passed).setUp.BossLeaves()) shown = NextSeason(shown);
    transition = -1;
    zoom = 1.0;
    EnterSeason(shown);
}

int32_t Back01::StillOf(int32_t which) const {
    if (which >= 0 && which < kSeasons) return stillImages[kFirstSeasonStill + which];
    return stillImages[which == kFourSeasons ? 1 : 0];
}
