/*
 * Finds the visible part of a picture and packs pictures into sprites that hold little else.
 * ScanAlpha measures a picture's bounds and outline in one pass over its rows. MakeSprite passes
 * each row to a SpriteBuilder, which trims it and appends it to one growing block; Finish then
 * writes the row table just before the pixels and gives the block away. Rows must therefore be
 * added first, and Finish called once, at the end.
 */
#include "Picture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <numbers>

double Picture::OutlineCos(int side) { return std::cos(side * (2.0 * std::numbers::pi / kOutlineSides)); }
double Picture::OutlineSin(int side) { return std::sin(side * (2.0 * std::numbers::pi / kOutlineSides)); }

void Picture::ScanAlpha() {
    hasAlpha = false;
    // Starts as an empty range turned inside out, so the first visible row sets all four; a wholly
    // transparent picture keeps it, with x from `width` to 0.
    visibleX1 = width, visibleY1 = height, visibleX2 = 0, visibleY2 = 0;
    double cosines[kOutlineSides], sines[kOutlineSides];
    for (int k = 0; k < kOutlineSides; ++k) {
        cosines[k] = OutlineCos(k), sines[k] = OutlineSin(k);
        outline[k] = -DBL_MAX;
    }
    auto visible = [](uint32_t p) { return (p >> 24) != 0; };
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        if (!hasAlpha) hasAlpha = std::any_of(row, row + width, [](uint32_t p) { return (p >> 24) != 255; });
        const uint32_t* first = std::find_if(row, row + width, visible);
        if (first == row + width) continue;
        // Searches backwards from the row's end; base() of the reverse iterator points one past
        // the pixel found, so `last` is an exclusive end.
        const uint32_t* last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(first),
                                            visible)
                                   .base();
        visibleX1 = std::min(visibleX1, static_cast<int>(first - row));
        visibleX2 = std::max(visibleX2, static_cast<int>(last - row));
        visibleY1 = std::min(visibleY1, y);
        visibleY2 = y + 1;
        // The corners of the row's first and last visible pixels reach farthest in every direction.
        const double left = static_cast<double>(first - row), right = static_cast<double>(last - row);
        const double top = y, bottom = y + 1.0;
        const double corners[4][2] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        for (int k = 0; k < kOutlineSides; ++k)
            for (const auto& c : corners) outline[k] = std::max(outline[k], cosines[k] * c[0] + sines[k] * c[1]);
    }
    hasOutline = visibleY2 > visibleY1;
    // A position beyond the picture reads its nearest edge pixel: where one of those is
    // visible, no bound holds in the directions leaving the picture across that edge.
    constexpr double kAcross = 1e-9;
    // The small tolerance counts a direction along an edge as leaving on both sides, since the
    // computed cosine of a quarter turn is about 6e-17 rather than 0. A visible pixel in column 0
    // thus lifts the bound of sides 4 to 12.
    for (int k = 0; k < kOutlineSides; ++k) {
        const bool leavesLeft = (cosines[k] < kAcross);
        const bool leavesRight = (cosines[k] > -kAcross);
        const bool leavesTop = (sines[k] < kAcross);
        const bool leavesBottom = (sines[k] > -kAcross);
        if ((visibleX1 == 0 && leavesLeft) || (visibleX2 == width && leavesRight) || (visibleY1 == 0 && leavesTop) ||
            (visibleY2 == height && leavesBottom))
            outline[k] = DBL_MAX;
    }
}

// The table's two words per row are set aside before any pixel. Columns are kept in 16 bits, so a
// row's padded end must not pass 65535.
SpriteBuilder::SpriteBuilder(int w, int h)
    : fullWidth(w),
      fullHeight(h),
      storage(2 * static_cast<size_t>(h), 0u),
      begins(static_cast<size_t>(h), 0),
      ends(static_cast<size_t>(h), 0),
      starts(static_cast<size_t>(h), 0) {}

void SpriteBuilder::AddRow(int y, int first, int end, const uint32_t* row) {
    while (first < end && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    const size_t table = 2 * static_cast<size_t>(fullHeight);
    starts[y] = static_cast<uint32_t>(storage.size() - table);
    // Leaves `ends[y]` at 0, which Finish takes as the mark of an empty row; a row with pixels
    // ends at 4 or more after padding.
    if (first >= end) return;
    storage.insert(storage.end(), row + first, row + end);
    // Whole groups of four for the blitter; transparent pixels leave the screen as it is.
    int padded = first + (end - first + 3) / 4 * 4;
    // A span from 3 to 8 has 5 pixels, so `padded` is 3 + 8 = 11 and three transparent ones
    // follow. The end may pass the picture's width.
    storage.resize(storage.size() + (padded - end), 0u);
    begins[y] = static_cast<uint16_t>(first);
    ends[y] = static_cast<uint16_t>(padded);
}

Sprite SpriteBuilder::Finish() {
    Sprite sprite;
    sprite.fullWidth = fullWidth;
    sprite.fullHeight = fullHeight;
    int top = 0, bottom = fullHeight, left = fullWidth, right = 0;
    while (top < bottom && ends[top] == 0) ++top;
    while (bottom > top && ends[bottom - 1] == 0) --bottom;
    // Nothing visible: only the full size is set, and `block` stays null, so Empty() must be asked
    // before the rows are read.
    if (top >= bottom) return sprite;
    for (int y = top; y < bottom; ++y) {
        // An empty row's begin is 0 and would pull the left edge out to the border.
        if (ends[y] == 0) continue;
        left = std::min<int>(left, begins[y]);
        right = std::max<int>(right, ends[y]);
    }
    sprite.offsetX = left;
    sprite.offsetY = top;
    sprite.width = right - left;
    sprite.height = bottom - top;
    // The cropped rows' table goes right before the pixels.
    uint32_t* table = storage.data() + 2 * static_cast<size_t>(fullHeight - sprite.height);
    // With 10 full rows cropped to 6, the table starts at word 8 and ends where the pixels begin,
    // at word 20, as Span expects. A row from 3 to 11 with `left` at 2 is stored as 1 and 9.
    for (int y = top; y < bottom; ++y) {
        uint32_t begin = ends[y] == 0 ? 0 : begins[y] - left, end = ends[y] == 0 ? 0 : ends[y] - left;
        table[2 * (y - top)] = begin | (end << 16);
        table[2 * (y - top) + 1] = starts[y];
    }
    // Moving a vector keeps its buffer in place, so `table` still points into the sprite's
    // storage.
    sprite.storage = std::move(storage);
    sprite.block = table;
    return sprite;
}

Sprite MakeSprite(const Picture& picture, bool opaque) {
    SpriteBuilder builder(picture.width, picture.height);
    // Padding adds at most three pixels to a row.
    builder.Reserve(static_cast<size_t>(picture.width + 3) * picture.height);
    std::vector<uint32_t> row(static_cast<size_t>(picture.width));
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* source = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        if (opaque) {
            // Works on a copy, leaving the picture as it is. With full alpha everywhere AddRow
            // trims nothing.
            for (int x = 0; x < picture.width; ++x) row[x] = source[x] | 0xFF000000u;
            source = row.data();
        }
        builder.AddRow(y, 0, picture.width, source);
    }
    return builder.Finish();
}
