#include "Characters.h"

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

void BigPicture(Output& out) {
    Surface s(480, 560);
    Halo(s, 240, 260, 250, Hex(0x3070c0), 0.45);
    Surface portrait(440, 520);
    DrawPortrait(portrait, Heroine(), false);
    // Half seen, so that the shot names drawn over it stay readable.
    Paint(s, portrait, 20, 40, 0.5);
    out.Picture(s, "img/char/shibuki/big1.png", 0.5);
}

void Satellite(Output& out) {
    Surface s(18, 18);
    GlowAt(s, 9, 9, [](cairo_t* cr) { Circle(cr, 0, 0, 6); }, Hex(0x40e0ff), 0.9, 3);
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

void ShotPicture(Output& out, const char* file, Rgb c, bool needle) {
    Surface s(12, 24);
    auto shape = [needle](cairo_t* cr) {
        if (needle) {
            cairo_move_to(cr, 0, -11);
            cairo_curve_to(cr, 3.5, -4, 3.5, 6, 2, 11);
            cairo_line_to(cr, -2, 11);
            cairo_curve_to(cr, -3.5, 6, -3.5, -4, 0, -11);
        } else {
            cairo_move_to(cr, 0, -10);
            cairo_line_to(cr, 4.2, 0);
            cairo_line_to(cr, 0, 10);
            cairo_line_to(cr, -4.2, 0);
        }
        cairo_close_path(cr);
    };
    GlowAt(s, 6, 12, shape, c, 0.8, 2);
    Pen cr(s);
    cairo_translate(cr, 6, 12);
    shape(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -11, 0, 11);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, Lighter(c, 0.5).r, Lighter(c, 0.5).g, Lighter(c, 0.5).b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    out.Picture(s, file, 4);
}

// The beam is drawn upside down onto a widening trapezoid: row 0 sits on the ship.
void Beam(Output& out) {
    const int w = 256, h = 512;
    Surface s(w, h);
    {
        Pen cr(s);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        const double stops[][5] = {{0.0, 0.2, 0.5, 1.0, 0.0},  {0.12, 0.2, 0.5, 1.0, 0.25},
                                   {0.3, 0.35, 0.75, 1.0, 0.7}, {0.42, 0.75, 0.95, 1.0, 0.92},
                                   {0.5, 1.0, 1.0, 1.0, 0.97},  {0.58, 0.75, 0.95, 1.0, 0.92},
                                   {0.7, 0.35, 0.75, 1.0, 0.7}, {0.88, 0.2, 0.5, 1.0, 0.25},
                                   {1.0, 0.2, 0.5, 1.0, 0.0}};
        for (const auto& st : stops) cairo_pattern_add_color_stop_rgba(g, st[0], st[1], st[2], st[3], st[4]);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Streaks running along the beam.
        const double xs[] = {0.22, 0.33, 0.41, 0.47, 0.55, 0.62, 0.7, 0.79};
        for (double fx : xs) {
            cairo_rectangle(cr, fx * w - 2, 0, 4, h);
            SetColour(cr, Hex(0xe0f8ff), 0.28);
            cairo_fill(cr);
        }
        // The far end thins out.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(fade, 0.6, 0, 0, 0, 0.9);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0.45);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }
    out.Picture(s, "img/char/bom.png", 0.5);
}

void Hitbox(Output& out) {
    Surface s(20, 20);
    GlowAt(s, 10, 10, [](cairo_t* cr) { Circle(cr, 0, 0, 6); }, Hex(0xff3050), 0.8, 3);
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
    GlowAt(s, 28, 28, [](cairo_t* cr) { Circle(cr, 0, 0, 16); }, Hex(0xffa020), 0.9, 8);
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

void Faces(Output& out) {
    Surface hero(440, 520);
    DrawPortrait(hero, Heroine(), false);
    out.Picture(hero, "img/char/face/shibuki.png", 0.5);
    const char* files[4] = {"shunmin.png", "kamin.png", "akikaze.png", "toumin.png"};
    for (int season = 0; season < 4; ++season) {
        Surface s(440, 520);
        DrawPortrait(s, Spirit(season), true);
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
