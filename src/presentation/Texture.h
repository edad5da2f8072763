#pragma once

#include <cstdint>

#include "presentation/AbstractBack.h"

// The season emblem that turns behind a season's spell card: sakura, sun, maple leaf, snow.
class Texture : public AbstractBack {
public:
    static constexpr int kEmblems = 4;

    void Load();
    bool Update() override;
    void Draw() override;  // only with an emblem chosen (index 0..3)

    int32_t images[kEmblems] = {-1, -1, -1, -1};
    int32_t index = 0;  // which emblem; -1 none (set every frame from the boss)
    int32_t count = 0;  // frames the emblem has been shown
    float angle = 0.0f;
};
