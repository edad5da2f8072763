#include "Picture.h"

#include <algorithm>
#include <iterator>

void Picture::ScanAlpha() {
    hasAlpha = false;
    visibleX1 = width, visibleY1 = height, visibleX2 = 0, visibleY2 = 0;
    auto visible = [](uint32_t p) { return (p >> 24) != 0; };
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        if (!hasAlpha) hasAlpha = std::any_of(row, row + width, [](uint32_t p) { return (p >> 24) != 255; });
        const uint32_t* first = std::find_if(row, row + width, visible);
        if (first == row + width) continue;
        const uint32_t* last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(first),
                                            visible).base();
        visibleX1 = std::min(visibleX1, static_cast<int>(first - row));
        visibleX2 = std::max(visibleX2, static_cast<int>(last - row));
        visibleY1 = std::min(visibleY1, y);
        visibleY2 = y + 1;
    }
}

Sprite StartSprite(int fullWidth, int fullHeight) {
    Sprite sprite;
    sprite.fullWidth = sprite.width = fullWidth;
    sprite.fullHeight = sprite.height = fullHeight;
    sprite.spanBegin.assign(fullHeight, 0);
    sprite.spanEnd.assign(fullHeight, 0);
    sprite.spanStart.assign(fullHeight, 0);
    return sprite;
}

void AddRow(Sprite& sprite, int y, int first, int end, const uint32_t* pixels) {
    while (first < end && (pixels[first] >> 24) == 0) ++first;
    while (end > first && (pixels[end - 1] >> 24) == 0) --end;
    sprite.spanStart[y] = static_cast<uint32_t>(sprite.pixels.size());
    if (first >= end) return;
    sprite.pixels.insert(sprite.pixels.end(), pixels + first, pixels + end);
    // Whole groups of four for the blitter; transparent pixels leave the screen as it is.
    int padded = first + (end - first + 3) / 4 * 4;
    sprite.pixels.resize(sprite.pixels.size() + (padded - end), 0u);
    sprite.spanBegin[y] = static_cast<uint16_t>(first);
    sprite.spanEnd[y] = static_cast<uint16_t>(padded);
}

void FinishSprite(Sprite& sprite) {
    int top = 0, bottom = sprite.height, left = sprite.width, right = 0;
    while (top < bottom && sprite.spanEnd[top] == 0) ++top;
    while (bottom > top && sprite.spanEnd[bottom - 1] == 0) --bottom;
    for (int y = top; y < bottom; ++y) {
        if (sprite.spanEnd[y] == 0) continue;
        left = std::min<int>(left, sprite.spanBegin[y]);
        right = std::max<int>(right, sprite.spanEnd[y]);
    }
    if (top >= bottom) {
        Sprite empty;
        empty.fullWidth = sprite.fullWidth;
        empty.fullHeight = sprite.fullHeight;
        sprite = std::move(empty);
        return;
    }
    auto keepRows = [&](auto& v) {
        v.erase(v.begin() + bottom, v.end());
        v.erase(v.begin(), v.begin() + top);
    };
    keepRows(sprite.spanBegin);
    keepRows(sprite.spanEnd);
    keepRows(sprite.spanStart);
    for (size_t y = 0; y < sprite.spanBegin.size(); ++y) {
        if (sprite.spanEnd[y] == 0) continue;
        sprite.spanBegin[y] = static_cast<uint16_t>(sprite.spanBegin[y] - left);
        sprite.spanEnd[y] = static_cast<uint16_t>(sprite.spanEnd[y] - left);
    }
    sprite.offsetX = left;
    sprite.offsetY = top;
    sprite.width = right - left;
    sprite.height = bottom - top;
    sprite.pixels.shrink_to_fit();
}

Sprite MakeSprite(const Picture& picture, bool opaque) {
    Sprite sprite = StartSprite(picture.width, picture.height);
    std::vector<uint32_t> row(static_cast<size_t>(picture.width));
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* source = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        if (opaque) {
            for (int x = 0; x < picture.width; ++x) row[x] = source[x] | 0xFF000000u;
            source = row.data();
        }
        AddRow(sprite, y, 0, picture.width, source);
    }
    FinishSprite(sprite);
    return sprite;
}
