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
    // A polygon around every pixel whose alpha is not 0, so that a turned or stretched drawing
    // can skip the rows' ends that would only read transparent pixels: for each direction
    // (cos, sin) of k * 2 pi / kOutlineSides, the largest reach of a visible pixel's corner
    // along it. Valid once ScanAlpha has looked.
    static constexpr int kOutlineSides = 16;
    bool hasOutline = false;
    double outline[kOutlineSides] = {};
    static double OutlineCos(int side);
    static double OutlineSin(int side);

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void ScanAlpha();
};

// A picture ready for fast blitting: cropped to its visible pixels, keeping only the visible
// span of every row, so that the transparent corners of a turned bullet cost neither time
// nor memory. Everything a blit reads lies in one block, the row table first, so that a
// sprite drawn among thousands of others costs few trips to memory.
struct Sprite {
    int width = 0;
    int height = 0;
    int fullWidth = 0;  // the uncropped rectangle
    int fullHeight = 0;
    int offsetX = 0;  // where the cropped rectangle sits inside the uncropped one
    int offsetY = 0;
    // The block, within `storage`: per row two words, [first visible column | end column << 16]
    // and the row's offset among the pixels; the end is rounded up to whole groups of four
    // from the first column with transparent pixels. Then the rows' spans, one after another.
    const uint32_t* block = nullptr;
    std::vector<uint32_t> storage;

    Sprite() = default;
    Sprite(Sprite&&) = default;  // the block moves with the storage
    Sprite& operator=(Sprite&&) = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    bool Empty() const { return height == 0; }
    int Begin(int y) const { return static_cast<int>(block[2 * y] & 0xFFFFu); }
    int End(int y) const { return static_cast<int>(block[2 * y] >> 16); }
    // The pixel of column Begin(y) of row y.
    const uint32_t* Span(int y) const { return block + 2 * height + block[2 * y + 1]; }
    size_t Bytes() const { return storage.size() * 4 + sizeof(Sprite); }
};

// Crops a picture to the pixels whose alpha is not 0 (all of them when `opaque`).
Sprite MakeSprite(const Picture& picture, bool opaque);

// Building a sprite row by row, top to bottom, in the coordinates of its uncropped rectangle:
// each row hands over the pixels of [first, end), of which the transparent ends are dropped.
class SpriteBuilder {
public:
    SpriteBuilder(int fullWidth, int fullHeight);
    // For big pictures: no copying while the pixels grow.
    void Reserve(size_t pixelCount) { storage.reserve(storage.size() + pixelCount); }
    void AddRow(int y, int first, int end, const uint32_t* pixels);
    Sprite Finish();  // crops to the rows and columns that have visible pixels

private:
    int fullWidth;
    int fullHeight;
    // Room for the row table of the uncropped rectangle, then the pixels: the sprite takes it
    // over as its storage without copying the pixels.
    std::vector<uint32_t> storage;
    std::vector<uint16_t> begins, ends;
    std::vector<uint32_t> starts;
};
