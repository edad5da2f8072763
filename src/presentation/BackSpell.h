#pragma once

#include <cstdint>

#include "presentation/AbstractBack.h"

// A column of four tiles that scrolls upwards behind the field. Built with the game and kept,
// but no screen shows it.
class BackSpell : public AbstractBack {
public:
    // One tile of the column: its picture and its top-left corner.
    class Quadrangle {
    public:
        int32_t image = -1;
        float x = 0.0f;
        float y = 0.0f;
    };

    static constexpr int kTiles = 4;

    BackSpell();
    void Load();  // each tile loads its own picture
    bool Update() override;
    void Draw() override;

    Quadrangle quads[kTiles];
};
