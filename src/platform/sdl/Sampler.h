// Reading a picture at a fractional position, for turned and stretched drawing.
#pragma once

#include <cmath>

#include "Picture.h"

// (u, v) in picture pixels, (0, 0) the top-left corner of the top-left pixel. Positions
// outside the picture read its nearest edge pixel. Bilinear mixes the four nearest pixels
// weighted by their alpha, so transparent neighbours leave no dark fringe.
inline uint32_t SampleNearest(const Picture& picture, double u, double v) {
    int x = static_cast<int>(std::floor(u));
    int y = static_cast<int>(std::floor(v));
    x = x < 0 ? 0 : (x >= picture.width ? picture.width - 1 : x);
    y = y < 0 ? 0 : (y >= picture.height ? picture.height - 1 : y);
    return picture.At(x, y);
}

inline uint32_t SampleBilinear(const Picture& picture, double u, double v) {
    double fu = u - 0.5, fv = v - 0.5;
    double flU = std::floor(fu), flV = std::floor(fv);
    int x0 = static_cast<int>(flU), y0 = static_cast<int>(flV);
    uint32_t wx = static_cast<uint32_t>((fu - flU) * 256.0);
    uint32_t wy = static_cast<uint32_t>((fv - flV) * 256.0);
    int x1 = x0 + 1, y1 = y0 + 1;
    auto clampX = [&](int x) { return x < 0 ? 0 : (x >= picture.width ? picture.width - 1 : x); };
    auto clampY = [&](int y) { return y < 0 ? 0 : (y >= picture.height ? picture.height - 1 : y); };
    x0 = clampX(x0), x1 = clampX(x1), y0 = clampY(y0), y1 = clampY(y1);
    const uint32_t p[4] = {picture.At(x0, y0), picture.At(x1, y0), picture.At(x0, y1), picture.At(x1, y1)};
    // Weights summing to exactly 256, so an opaque picture stays opaque.
    const uint32_t w11 = (wx * wy) >> 8;
    const uint32_t w[4] = {256 - wx - wy + w11, wx - w11, wy - w11, w11};
    uint32_t a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t wa = w[i] * (p[i] >> 24);
        a += wa;
        r += wa * ((p[i] >> 16) & 255);
        g += wa * ((p[i] >> 8) & 255);
        b += wa * (p[i] & 255);
    }
    if (a == 0) return 0;
    uint32_t outA = (a + 128) >> 8;
    if (outA > 255) outA = 255;
    return (outA << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
}

inline uint32_t Sample(const Picture& picture, double u, double v, bool bilinear) {
    return bilinear ? SampleBilinear(picture, u, v) : SampleNearest(picture, u, v);
}
