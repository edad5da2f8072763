// The back buffer and everything that draws into it. One software path for every drawing
// operation, so that blend modes, clipping and order behave the same for pictures, shapes
// and text, and a frame needs no renderer flushes.
#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

struct SDL_Surface;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Screen pixel centre (X, Y) -> picture position: u = a X + b Y + c, v = d X + e Y + f.
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0;
    double d = 0.0, e = 1.0, f = 0.0;
};

class Canvas {
public:
    bool Create(int width, int height);
    void Destroy();
    SDL_Surface* Surface() const { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }
    uint32_t PixelAt(int x, int y) const;  // 0xRRGGBB

    void Clear();
    void SetClip(int x1, int y1, int x2, int y2);  // x2, y2 exclusive
    void SetBlend(int mode, int parameter);
    void SetBilinear(bool on) { bilinear = on; }
    bool Bilinear() const { return bilinear; }

    struct State {
        int mode = 0, strength = 255, clip[4] = {0, 0, 0, 0};
        bool bilinear = false;
    };
    State Save() const { return State{mode, strength, {clipX1, clipY1, clipX2, clipY2}, bilinear}; }
    void Restore(const State& s) {
        mode = s.mode, strength = s.strength, bilinear = s.bilinear;
        clipX1 = s.clip[0], clipY1 = s.clip[1], clipX2 = s.clip[2], clipY2 = s.clip[3];
    }

    // The sprite's uncropped top-left corner at (x, y).
    void DrawSprite(const Sprite& sprite, int x, int y);
    // Fills the pixels whose centres lie in the convex polygon with the picture mapped by
    // `toPicture`; `transparent` honours the picture's alpha.
    void MapPolygon(const Point* corners, int count, const Picture& picture, const Affine& toPicture,
                    bool transparent);
    void FillPolygon(const Point* corners, int count, uint32_t rgb);
    void FillRect(int x1, int y1, int x2, int y2, uint32_t rgb);  // x2, y2 exclusive
    void Line(int x1, int y1, int x2, int y2, uint32_t rgb);      // the end point is not drawn

private:
    // Calls spanFn(row pointer, first x, end x, y) for each row of the polygon.
    template <typename SpanFn>
    void ForEachPolygonSpan(const Point* corners, int count, SpanFn&& spanFn);
    uint32_t* Row(int y) const;

    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
    int mode = 0;
    int strength = 255;  // the opacity or additive strength of the blend mode, 0..255
    bool bilinear = false;
};
