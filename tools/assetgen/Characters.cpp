#include "Characters.h"

#include <algorithm>
#include <cmath>

#include "Figures.h"

namespace assetgen {

namespace {

void Halo(const Surface& s, double cx, double cy, double r, Rgb c, double alpha) {
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    Circle(cr, cx, cy, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Ship(Output& out) {
    Surface s(40, 52);
    Halo(s, 20, 28, 20, Hex(0x60c8ff), 0.35);
    DrawChibi(s, Heroine(), 0.6);
    out.Picture(s, "img/char/shibuki/think.png", 3);
}

// The shot-type screen draws this centred on (336, 360): 672 x 720 covers the screen's left
// part from top to bottom. The heroine stands at its left edge, opaque, her robe running off
// the bottom of the screen; the shot names start at x 200 to 300, so at most their first
// letters cross her hair, which falls into shadow towards them.
void BigPicture(Output& out) {
    // 1.1 times the conversation portrait; her ribbon falls between the first two names.
    const int left = -130, top = 190;
    Surface s(672, 720);
    Surface portrait(484, 572);  // its lowest row, with the robe's outline, lies below the screen
    DrawPortrait(portrait, Heroine(), false);
    Paint(s, portrait, left, top);
    {
        Pen cr(s);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_pattern_t* shade = cairo_pattern_create_linear(120, 0, 260, 0);
        cairo_pattern_add_color_stop_rgba(shade, 0, 0.02, 0.03, 0.08, 0);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0.02, 0.03, 0.08, 0.6);
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
    }
    out.Picture(s, "img/char/shibuki/big1.png", 0.5);
}

void Satellite(Output& out) {
    Surface s(18, 18);
    GlowAt(
        s, 9, 9, [](cairo_t* cr) { Circle(cr, 0, 0, 6); }, Hex(0x40e0ff), 0.9, 3);
    Pen cr(s);
    Star(cr, 9, 9, 4, 7, 2.6, 0);
    SetColour(cr, Hex(0x9af0ff));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x105878));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    Circle(cr, 9, 9, 2.4);
    SetColour(cr, {1, 1, 1});
    cairo_fill(cr);
    out.Picture(s, "img/char/velquin.png", 4);
}

// The ship's shots are light and see-through, and drawn in lines rather than filled: an open
// arrowhead over a fading streak, a shape no enemy bullet has (they are filled orbs, grains,
// drops, stars and charms), so the player's own fire never reads as something to dodge. The
// needle has one arrowhead, the wide shot two, nested.
void ShotPicture(Output& out, const char* file, Rgb c, bool needle) {
    Surface s(12, 24);
    const Rgb light = Lighter(c, 0.6);
    auto heads = [needle](cairo_t* cr) {
        for (int i = 0; i < (needle ? 1 : 2); ++i) {
            const double y = 2.5 + 4.5 * i;
            cairo_move_to(cr, 1.5, y + 6);
            cairo_line_to(cr, 6, y);
            cairo_line_to(cr, 10.5, y + 6);
        }
    };
    GlowAt(
        s, 0, 0,
        [&](cairo_t* cr) {
            heads(cr);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
        },
        c, 0.3, 2);
    Pen cr(s);
    // The streak starts below the arrowheads, so nothing is drawn twice over.
    const double from = needle ? 9 : 13.5;
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, from, 0, 23);
    cairo_pattern_add_color_stop_rgba(tail, 0, light.r, light.g, light.b, 0.5);
    cairo_pattern_add_color_stop_rgba(tail, 1, light.r, light.g, light.b, 0);
    cairo_rectangle(cr, 5.2, from, 1.6, 23 - from);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    heads(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.6);
    SetColour(cr, Lighter(c, 0.8), 0.65);
    cairo_stroke(cr);
    out.Picture(s, file, 4);
}

double SmoothStep(double from, double to, double x) {
    double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The beam is drawn upside down onto a widening trapezoid: row 0 lies on the ship's centre,
// 600 pixels wide, and each row is about two pixels of the screen. The beam leaves the ship
// narrow and flares out to the picture's full width, and its first rows fade in, so the
// ship's head, some thirteen rows, stays in sight under the beam's root.
void Beam(Output& out) {
    const int w = 256, h = 512;
    const Rgb core{1, 1, 1}, inner{0.75, 0.95, 1}, outer{0.3, 0.68, 1}, rim{0.18, 0.45, 1};
    Surface s(w, h);
    ShadePixels(s, [&](double x, double y, Rgb& c, double& alpha) {
        const double along = y / h;                                      // 0 at the ship
        const double across = std::fabs(x / w - 0.5);                    // 0 on the axis
        const double half = 0.09 + 0.41 * SmoothStep(0.0, 0.45, along);  // the flare
        const double r = across / half;                                  // 1 at the beam's edge
        double body = 1 - SmoothStep(0.55, 1.0, r);
        double glow = 0.3 * (1 - SmoothStep(0.8, 1.35, r));
        // Streaks that run along the beam and spread with it.
        double streak = 0;
        for (double at : {0.3, 0.58, 0.82}) streak += std::exp(-std::pow((r - at) * half * w / 2.2, 2));
        c = r < 0.3   ? Mix(core, inner, r / 0.3)
            : r < 0.7 ? Mix(inner, outer, (r - 0.3) / 0.4)
                      : Mix(outer, rim, std::min(1.0, (r - 0.7) / 0.3));
        c = Mix(c, {0.88, 0.97, 1}, 0.35 * std::min(1.0, streak));
        alpha = std::max(body * (0.93 + 0.07 * std::min(1.0, streak)), glow);
        alpha *= SmoothStep(6, 30, y);                    // fades in above the ship
        alpha *= 1 - 0.5 * SmoothStep(0.55, 1.0, along);  // and thins out far away
    });
    out.Picture(s, "img/char/bom.png", 0.5);
}

void Hitbox(Output& out) {
    Surface s(20, 20);
    GlowAt(
        s, 10, 10, [](cairo_t* cr) { Circle(cr, 0, 0, 6); }, Hex(0xff3050), 0.8, 3);
    Pen cr(s);
    Circle(cr, 10, 10, 7.5);
    SetColour(cr, Hex(0xff4060));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, 10 + std::cos(a) * 7.5, 10 + std::sin(a) * 7.5);
        cairo_line_to(cr, 10 + std::cos(a) * 9.8, 10 + std::sin(a) * 9.8);
    }
    cairo_stroke(cr);
    Circle(cr, 10, 10, 3.4);
    SetColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xc01030));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    out.Picture(s, "img/char/atari.png", 4);
}

void Boss(Output& out) {
    const char* files[4] = {"shunmin0.png", "kamin0.png", "akikaze0.png", "toumin0.png"};
    const unsigned halo[4] = {0xff90c0, 0xffe070, 0xff8030, 0x90c8ff};
    for (int season = 0; season < 4; ++season) {
        Surface s(80, 96);
        Halo(s, 40, 50, 40, Hex(halo[season]), 0.35);
        DrawChibi(s, Spirit(season), 1.05);
        out.Picture(s, std::string("img/char/minmin/") + files[season], 2);
    }
    Surface s(80, 96);
    Look ghost = Spirit(3);
    ghost.hair = Hex(0xe8e0ff);
    ghost.hairLight = Hex(0xffffff);
    ghost.dress = Hex(0xd8d0f8);
    ghost.dressTrim = Hex(0xa090e0);
    ghost.accessory = Accessory::None;
    ghost.opacity = 0.5;
    Halo(s, 40, 50, 40, Hex(0xc0b0ff), 0.25);
    DrawChibi(s, ghost, 1.05);
    out.Picture(s, "img/char/minmin/tomei.png", 2);
}

void Sun(Output& out) {
    Surface s(56, 56);
    GlowAt(
        s, 28, 28, [](cairo_t* cr) { Circle(cr, 0, 0, 16); }, Hex(0xffa020), 0.9, 8);
    Pen cr(s);
    Star(cr, 28, 28, 12, 26, 14, 0);
    SetColour(cr, Hex(0xffb020));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xb04808));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(28, 26, 0, 28, 28, 14);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 1, 0.88, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.62, 0.1);
    Circle(cr, 28, 28, 14);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hex(0xb04808));
    cairo_stroke(cr);
    // A sleepy face: it is the spirit's familiar.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 28 + side * 5 - 3, 26);
        cairo_curve_to(cr, 28 + side * 5 - 1, 28.5, 28 + side * 5 + 1, 28.5, 28 + side * 5 + 3, 26);
    }
    cairo_move_to(cr, 25, 33);
    cairo_curve_to(cr, 27, 35, 29, 35, 31, 33);
    SetColour(cr, Hex(0x7a3008));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    out.Picture(s, "img/char/shikigami/sun.png", 2);
}

void Marker(Output& out) {
    Surface s(20, 20);
    Pen cr(s);
    cairo_move_to(cr, 10, 2);
    cairo_line_to(cr, 18, 16);
    cairo_line_to(cr, 2, 16);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xff5070));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x400810));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 7);
    cairo_line_to(cr, 13.5, 13.5);
    cairo_line_to(cr, 6.5, 13.5);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xffe0e8));
    cairo_fill(cr);
    out.Picture(s, "img/char/enex.png", 4);
}

// The conversation's line runs across both portraits at rows 390 to 435 (y 590 to 635 on the
// screen), in red or in blue. From the shoulders down each portrait sinks into shadow, so that
// under the line it is calm and dark enough for either colour to stand out.
void ShadeUnderTheLine(const Surface& s) {
    Pen cr(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 330, 0, 388);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.01, 0.012, 0.03, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.01, 0.012, 0.03, 0.9);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void Faces(Output& out) {
    Surface hero(440, 520);
    DrawPortrait(hero, Heroine(), false);
    ShadeUnderTheLine(hero);
    out.Picture(hero, "img/char/face/shibuki.png", 0.5);
    const char* files[4] = {"shunmin.png", "kamin.png", "akikaze.png", "toumin.png"};
    for (int season = 0; season < 4; ++season) {
        Surface s(440, 520);
        DrawPortrait(s, Spirit(season), true);
        ShadeUnderTheLine(s);
        out.Picture(s, std::string("img/char/face/") + files[season], 0.5);
    }
}

}  // namespace

void MakeCharacters(Output& out) {
    Ship(out);
    BigPicture(out);
    Satellite(out);
    ShotPicture(out, "img/char/bl_00.png", Hex(0x50c8ff), true);
    ShotPicture(out, "img/char/bl_01.png", Hex(0x60f0a0), false);
    Beam(out);
    Hitbox(out);
    Boss(out);
    Sun(out);
    Marker(out);
    Faces(out);
}

}  // namespace assetgen
