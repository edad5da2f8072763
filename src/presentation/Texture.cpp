#include "presentation/Texture.h"

#include <cassert>

#include "engine/Field.h"
#include "engine/FloatMath.h"
#include "platform.h"

namespace {

constexpr const char* kEmblemPaths[Texture::kEmblems] = {
    "./dat/img/back/texture/sakura.png",
    "./dat/img/back/texture/taiyo.png",
    "./dat/img/back/texture/kaede.png",
    "./dat/img/back/texture/yuki.png",
};

constexpr float kTurnPerFrame = fm::kPi / 300.0f;  // a full turn every 600 frames

}  // namespace

void Texture::Load() {
    for (int i = 0; i < kEmblems; ++i) images[i] = LoadImageFile(kEmblemPaths[i], 0);
    count = 0;
}

// Spring and autumn turn against the clock, summer and winter with it; each card starts upright.
bool Texture::Update() {
    if (index < 0) {
        count = 0;
        angle = 0.0f;
        return true;
    }
    count = count + 1;
    angle = index % 2 == 1 ? angle + kTurnPerFrame : angle - kTurnPerFrame;
    return true;
}

void Texture::Draw() {
    assert(index >= 0 && index < kEmblems);
    DrawImageRotatedF(field::kCentreX, field::kCentreY, 1.0, static_cast<double>(angle), images[index], 1, 0, 0);
}
