// Pixels as the sdl backend keeps them: 32-bit 0xAARRGGBB, straight (not premultiplied)
// alpha, rows packed without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;  // some pixel is not fully opaque

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void ScanAlpha();
};

// A picture ready for fast blitting: cropped to its visible pixels, with the visible span of
// every row, so that the transparent corners of a turned bullet cost nothing.
struct Sprite {
    int width = 0;
    int height = 0;
    int fullWidth = 0;  // the uncropped rectangle
    int fullHeight = 0;
    int offsetX = 0;  // where the cropped rectangle sits inside the uncropped one
    int offsetY = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint16_t> spanBegin;  // per row: first visible column
    std::vector<uint16_t> spanEnd;    // per row: one past the last visible column

    size_t Bytes() const { return pixels.size() * 4 + spanBegin.size() * 4 + sizeof(Sprite); }
};

// Crops a picture to the pixels whose alpha is not 0 (all of them when `opaque`).
Sprite MakeSprite(const Picture& picture, bool opaque);
