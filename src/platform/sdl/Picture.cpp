#include "Picture.h"

void Picture::ScanAlpha() {
    hasAlpha = false;
    for (uint32_t p : pixels)
        if ((p >> 24) != 255) {
            hasAlpha = true;
            return;
        }
}

namespace {

bool Visible(const Picture& picture, int x, int y, bool opaque) {
    return opaque || (picture.At(x, y) >> 24) != 0;
}

}  // namespace

Sprite MakeSprite(const Picture& picture, bool opaque) {
    int top = picture.height, bottom = -1, left = picture.width, right = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (Visible(picture, x, y, opaque)) {
                if (y < top) top = y;
                bottom = y;
                if (x < left) left = x;
                if (x > right) right = x;
            }
    Sprite sprite;
    sprite.fullWidth = picture.width;
    sprite.fullHeight = picture.height;
    if (bottom < 0) return sprite;
    sprite.offsetX = left;
    sprite.offsetY = top;
    sprite.width = right - left + 1;
    sprite.height = bottom - top + 1;
    sprite.pixels.resize(static_cast<size_t>(sprite.width) * sprite.height);
    sprite.spanBegin.assign(sprite.height, 0);
    sprite.spanEnd.assign(sprite.height, 0);
    for (int y = 0; y < sprite.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < sprite.width; ++x) {
            uint32_t p = picture.At(left + x, top + y);
            if (opaque) p |= 0xFF000000u;
            sprite.pixels[static_cast<size_t>(y) * sprite.width + x] = p;
            if ((p >> 24) != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) {
            sprite.spanBegin[y] = static_cast<uint16_t>(first);
            sprite.spanEnd[y] = static_cast<uint16_t>(last + 1);
        }
    }
    return sprite;
}
