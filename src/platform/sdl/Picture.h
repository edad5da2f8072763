// Pixels as the sdl backend keeps them: 32-bit 0xAARRGGBB, straight (not premultiplied)
// alpha, rows packed without padding.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;  // some pixel is not fully opaque
    // The columns [visibleX1, visibleX2) and rows [visibleY1, visibleY2) hold every pixel
    // whose alpha is not 0; the whole picture until ScanAlpha has looked.
    int visibleX1 = 0, visibleY1 = 0, visibleX2 = INT_MAX, visibleY2 = INT_MAX;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void ScanAlpha();
};

// A picture ready for fast blitting: cropped to its visible pixels, keeping only the visible
// span of every row, so that the transparent corners of a turned bullet cost neither time
// nor memory.
struct Sprite {
    int width = 0;
    int height = 0;
    int fullWidth = 0;  // the uncropped rectangle
    int fullHeight = 0;
    int offsetX = 0;  // where the cropped rectangle sits inside the uncropped one
    int offsetY = 0;
    std::vector<uint32_t> pixels;     // the rows' spans, one after another
    std::vector<uint16_t> spanBegin;  // per row: first visible column
    std::vector<uint16_t> spanEnd;    // per row: one past the last visible column, rounded up to whole
                                      // groups of four from spanBegin with transparent pixels
    std::vector<uint32_t> spanStart;  // per row: where in `pixels` its span begins

    // The pixel of column spanBegin[y] of row y.
    const uint32_t* Span(int y) const { return pixels.data() + spanStart[y]; }
    size_t Bytes() const { return pixels.size() * 4 + spanBegin.size() * 8 + sizeof(Sprite); }
};

// Crops a picture to the pixels whose alpha is not 0 (all of them when `opaque`).
Sprite MakeSprite(const Picture& picture, bool opaque);

// Building a sprite row by row, top to bottom, in the coordinates of its uncropped rectangle:
// each row hands over the pixels of [first, end), of which the transparent ends are dropped.
Sprite StartSprite(int fullWidth, int fullHeight);
void AddRow(Sprite& sprite, int y, int first, int end, const uint32_t* pixels);
void FinishSprite(Sprite& sprite);  // crops to the rows and columns that have visible pixels
