#include "presentation/BackSpell.h"

#include "engine/Field.h"
#include "platform.h"

namespace {

constexpr const char* kTilePaths[2] = {"./dat/img/back/01spell/00.png", "./dat/img/back/01spell/01.png"};
constexpr float kTileHeight = 879.0f;
constexpr float kScrollPerFrame = 2.0f;

}  // namespace

BackSpell::BackSpell() {
    for (int i = 0; i < kTiles; ++i) quads[i].y = kTileHeight * static_cast<float>(i);
}

void BackSpell::Load() {
    for (int i = 0; i < kTiles; ++i) quads[i].image = LoadImageFile(kTilePaths[i % 2], 0);
}

// A tile that has left the top goes to the bottom of the column.
bool BackSpell::Update() {
    for (Quadrangle& tile : quads) {
        tile.y = tile.y - kScrollPerFrame;
        if (tile.y < -kTileHeight) tile.y = tile.y + kTileHeight * static_cast<float>(kTiles);
    }
    return true;
}

void BackSpell::Draw() {
    SetClipArea(0, 0, static_cast<int>(field::kWidth), static_cast<int>(field::kHeight));
    for (const Quadrangle& tile : quads) DrawImageAtF(tile.x, tile.y, tile.image, 0);
    SetClipArea(0, 0, 960, 720);  // the whole back buffer again
}
