// Reading a picture at a fractional position, for turned and stretched drawing.
#pragma once

#include "Picture.h"

// floor without a library call: the machines' baseline instruction set has no rounding
// instruction, and this runs for every pixel of a turned picture.
inline int FastFloor(double v) {
    int i = static_cast<int>(v);
    return i - (static_cast<double>(i) > v ? 1 : 0);
}

// (u, v) in picture pixels, (0, 0) the top-left corner of the top-left pixel. Positions
// outside the picture read its nearest edge pixel. Bilinear mixes the four nearest pixels
// weighted by their alpha, so transparent neighbours leave no dark fringe.
inline uint32_t SampleNearest(const Picture& picture, double u, double v) {
    int x = FastFloor(u);
    int y = FastFloor(v);
    x = x < 0 ? 0 : (x >= picture.width ? picture.width - 1 : x);
    y = y < 0 ? 0 : (y >= picture.height ? picture.height - 1 : y);
    return picture.At(x, y);
}

// (fu, fv): the position minus half a pixel, in 1/65536 pixels.
inline uint32_t SampleBilinearFixed(const Picture& picture, int32_t fu, int32_t fv) {
    int x0 = fu >> 16, y0 = fv >> 16;  // arithmetic shifts: floor also below 0
    uint32_t wx = static_cast<uint32_t>(fu >> 8) & 255u;
    uint32_t wy = static_cast<uint32_t>(fv >> 8) & 255u;
    uint32_t p[4];
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < picture.width && y0 + 1 < picture.height) {
        const uint32_t* top = picture.pixels.data() + static_cast<size_t>(y0) * picture.width + x0;
        p[0] = top[0], p[1] = top[1], p[2] = top[picture.width], p[3] = top[picture.width + 1];
    } else {
        int x1 = x0 + 1, y1 = y0 + 1;
        auto clampX = [&](int x) { return x < 0 ? 0 : (x >= picture.width ? picture.width - 1 : x); };
        auto clampY = [&](int y) { return y < 0 ? 0 : (y >= picture.height ? picture.height - 1 : y); };
        x0 = clampX(x0), x1 = clampX(x1), y0 = clampY(y0), y1 = clampY(y1);
        p[0] = picture.At(x0, y0), p[1] = picture.At(x1, y0), p[2] = picture.At(x0, y1), p[3] = picture.At(x1, y1);
    }
    uint32_t alpha = p[0] >> 24;
    // Four equal neighbours, as inside most pictures and around them: the mean below would
    // give back the pixel itself.
    if (p[1] == p[0] && p[2] == p[0] && p[3] == p[0]) return alpha == 0 ? 0 : p[0];
    // Weights summing to exactly 256, so an opaque picture stays opaque.
    const uint32_t w11 = (wx * wy) >> 8;
    const uint32_t w[4] = {256 - wx - wy + w11, wx - w11, wy - w11, w11};
    if ((p[1] >> 24) == alpha && (p[2] >> 24) == alpha && (p[3] >> 24) == alpha) {
        // One alpha for all four: a plain weighted mean, two channels per multiplication.
        if (alpha == 0) return 0;
        uint32_t rb = 0, g = 0;
        for (int i = 0; i < 4; ++i) {
            rb += (p[i] & 0xFF00FFu) * w[i];
            g += (p[i] & 0x00FF00u) * w[i];
        }
        return (alpha << 24) | ((rb >> 8) & 0xFF00FFu) | ((g >> 8) & 0x00FF00u);
    }
    // Weighted by alpha too; red and blue share a multiplication, 32 bits apart.
    uint32_t a = 0, g = 0;
    uint64_t rb = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t wa = w[i] * (p[i] >> 24);
        a += wa;
        rb += ((static_cast<uint64_t>(p[i] & 0xFF0000u) << 16) | (p[i] & 255u)) * wa;
        g += wa * ((p[i] >> 8) & 255);
    }
    if (a == 0) return 0;
    uint32_t outA = (a + 128) >> 8;
    if (outA > 255) outA = 255;
    float inverse = 1.0f / static_cast<float>(a);
    auto channel = [&](uint32_t sum) { return static_cast<uint32_t>(static_cast<float>(sum) * inverse); };
    return (outA << 24) | (channel(static_cast<uint32_t>(rb >> 32)) << 16) | (channel(g) << 8) |
           channel(static_cast<uint32_t>(rb));
}

inline int32_t ToFixed(double v) { return static_cast<int32_t>(FastFloor(v * 65536.0)); }

inline uint32_t SampleBilinear(const Picture& picture, double u, double v) {
    return SampleBilinearFixed(picture, ToFixed(u - 0.5), ToFixed(v - 0.5));
}

inline uint32_t Sample(const Picture& picture, double u, double v, bool bilinear) {
    return bilinear ? SampleBilinear(picture, u, v) : SampleNearest(picture, u, v);
}
