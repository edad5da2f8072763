/*
 * Draws the game's backgrounds, emblems, circles, side board and window icon with cairo. Each
 * picture is built from the back to the front on its own surface inside a block that holds the
 * pen; effects on the whole surface, such as mist, calming or fading, follow once that block has
 * ended, and the result goes to the output under a fixed path. Scattered details come from a
 * generator with a seed of its own for each picture, so an added or removed draw moves whatever is
 * drawn after it in that picture and leaves the other pictures alone.
 */
#include "Scenery.h"

#include <cmath>

#include "Figures.h"
#include "Rng.h"

namespace assetgen {

namespace {

void VerticalGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    // The context takes its own reference to a pattern when it is set as the source, which is why
    // the pattern can be released after the fill, here and in the functions below.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void SoftDot(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    // The alpha falls evenly from the centre to 0 at r, so the dot has no visible edge: halfway
    // out it has half its strength.
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    Circle(cr, x, y, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A ridge of hills across the width: a sum of slow waves, filled down to the bottom.
void Hills(cairo_t* cr, double w, double h, double base, double amp, double seed, Rgb c, double alpha) {
    // The three weights add up to 1, so the ridge stays within amp of base: base 470 and amp 60
    // keep it between 410 and 530. seed is only a phase that shifts the waves. The outline starts
    // and ends at the bottom corners, which closes the shape under the ridge.
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 4) {
        double y = base - amp * (0.55 * std::sin(x * 0.006 + seed) + 0.3 * std::sin(x * 0.017 + seed * 2.3) +
                                 0.15 * std::sin(x * 0.041 + seed * 4.1));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColour(cr, c, alpha);
    cairo_fill(cr);
}

void MistBands(const Surface& s, Rng& rng, int count, double alpha) {
    // The bands get a layer of their own, since the blur would otherwise soften the finished
    // picture as well. They draw from the caller's generator and carry on its sequence.
    Surface layer(s.width(), s.height());
    {
        Pen cr(layer);
        for (int i = 0; i < count; ++i) {
            double y = rng.Range(0.2, 0.95) * s.height();
            Ellipse(cr, rng.Range(0, s.width()), y, rng.Range(160, 340), rng.Range(14, 30));
            SetColour(cr, Hex(0xd8e0f0), rng.Range(0.5, 1.0));
            cairo_fill(cr);
        }
    }
    Blur(layer, 24);
    Paint(s, layer, 0, 0, alpha);
}

void Lantern(cairo_t* cr, double x, double y, double size, double glow) {
    SoftDot(cr, x, y, size * 2.6, Hex(0xffa040), 0.35 * glow);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Everything from here is drawn for a body 80 units high, so size is half the body's height in
    // pixels. At size 30 the scale is 0.75: the body is 45 wide and 60 high, and the cord ends 45
    // above the centre. Line widths shrink and grow along with it. The glow was drawn before this
    // scaling and uses pixels.
    cairo_scale(cr, size / 40.0, size / 40.0);
    Ellipse(cr, 0, 0, 30, 40);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 4, 0, 0, 40);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.93, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 1, 0.62, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.3, 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = -3; i <= 3; ++i) {
        double yy = i * 10.5;
        // Half the width of the ellipse at this height, so that each rib ends on the outline: at i
        // = 3, yy is 31.5 and half about 18.5 of the full 30.
        double half = 30 * std::sqrt(std::max(0.0, 1 - (yy / 40) * (yy / 40)));
        cairo_move_to(cr, -half, yy);
        cairo_line_to(cr, half, yy);
    }
    SetColour(cr, Hex(0x8a3a18), 0.55);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, -15, -44, 30, 8);
    cairo_rectangle(cr, -15, 36, 30, 8);
    SetColour(cr, Hex(0x201010));
    cairo_fill(cr);
    cairo_move_to(cr, 0, -44);
    cairo_line_to(cr, 0, -60);
    SetColour(cr, Hex(0x201010));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- the four seasons, 700 x 720: the same picture is both the still and the strip tile ----
// The strip lays the tile and its mirror image side by side, so anything away from the seams
// shows twice, mirrored: a season's one large light (its moon) lies across a tile edge, where
// its mirror makes one whole of it; the rest is scattered alike all over.
// They lie under the bullets, which are bright, saturated and white at the core: the seasons
// stay dark and muted, and their small lights (petals, fireflies, snow) faint, so that no
// speck of the background reads as a bullet.
constexpr double kSeasonBrightness = 0.72, kSeasonSaturation = 0.6;
// A moon is the largest light area a season has: at this strength even a blue bullet's body
// stays about twice as bright as the moon behind it.
constexpr double kMoonAlpha = 0.2;

void Petals(cairo_t* cr, Rng& rng, int n, double w, double h, Rgb c, double alpha) {
    for (int i = 0; i < n; ++i) {
        double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(4, 9);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Range(0, 2 * M_PI));
        Ellipse(cr, 0, 0, r, r * 0.55);
        // A path survives the restore while the rotation is dropped, so the petal keeps its turn;
        // the colour is set afterwards because a restore would undo it.
        cairo_restore(cr);
        SetColour(cr, c, alpha * rng.Range(0.5, 1));
        cairo_fill(cr);
    }
}

void Spring(Output& out) {
    Surface s(700, 720);
    Rng rng(11);
    {
        Pen cr(s);
        VerticalGradient(cr, 700, 720, Hex(0x140a1e), Hex(0x3a1c36));
        // The moon sits across the right edge: the mirrored tile beside it completes it.
        SoftDot(cr, 700, 150, 90, Hex(0xffe8f0), 0.1);
        Circle(cr, 700, 150, 38);
        SetColour(cr, Hex(0xf8e4ec), kMoonAlpha);
        cairo_fill(cr);
        Hills(cr, 700, 720, 470, 60, 1.0, Hex(0x2a1630), 1);
        // Blossom trees, trunks and clouds of flowers: one in the middle, whose mirror image is
        // a field away, and one on each edge, which its mirror image rounds off.
        for (int t = 0; t < 3; ++t) {
            // The trees stand at x 0, 350 and 700. The crowns at the edges are cut by the surface,
            // and their other halves are the mirrored ones in the next tile.
            double tx = t * 350, ty = 470 + rng.Range(-20, 20);
            cairo_move_to(cr, tx, 720);
            cairo_curve_to(cr, tx - 10, 600, tx + 20, 540, tx, ty);
            SetColour(cr, Hex(0x1a0c14));
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
            // The middle tree's crown is narrower, so that all of it stays a field's width from
            // its mirror image, and fainter, so that it is no brighter for being denser.
            const double spread = t == 1 ? 40 : 90, alpha = t == 1 ? 0.08 : 0.15;
            for (int b = 0; b < 14; ++b) {
                // Puffs of the middle tree are centred within 40 of the trunk and reach at most 60
                // further, so its crown lies between x 250 and 450.
                SoftDot(cr, tx + rng.Range(-spread, spread), ty + rng.Range(-70, 40), rng.Range(30, 60), Hex(0xe890b0),
                        alpha);
            }
        }
        Hills(cr, 700, 720, 640, 30, 3.0, Hex(0x1e0e1c), 1);
        Petals(cr, rng, 90, 700, 720, Hex(0xf4b0c8), 0.3);
    }
    // Mist goes on before the calming, so that it is darkened and muted with the rest; the other
    // way round, its pale bands would stand out from the calmed picture.
    MistBands(s, rng, 10, 0.12);
    Calm(s, kSeasonBrightness, kSeasonSaturation);
    out.Picture(s, "img/back/normal/spring.png", 0.5);
}

void Summer(Output& out) {
    Surface s(700, 720);
    Rng rng(12);
    {
        Pen cr(s);
        VerticalGradient(cr, 700, 720, Hex(0x04101c), Hex(0x0c2a30));
        for (int i = 0; i < 120; ++i)
            SoftDot(cr, rng.Range(0, 700), rng.Range(0, 360), rng.Range(1, 2.2), Hex(0xe0f0ff), 0.6);
        Hills(cr, 700, 720, 430, 50, 2.0, Hex(0x0a2026), 1);
        // Bamboo stalks with joints and leaves.
        for (int b = 0; b < 16; ++b) {
            // A stalk may begin just short of x 700 and be cut there; the mirrored tile then
            // carries it on, so no gap shows at the seam.
            double x = rng.Range(0, 700), wdt = rng.Range(6, 14);
            Rgb c = Mix(Hex(0x0c2a1c), Hex(0x1c4a30), rng.Unit());
            cairo_rectangle(cr, x, 0, wdt, 720);
            SetColour(cr, c);
            cairo_fill(cr);
            // Joints at random steps down the stalk (a float counter, so a while loop).
            double y = rng.Range(0, 80);
            while (y < 720) {
                cairo_rectangle(cr, x - 1, y, wdt + 2, 3);
                SetColour(cr, Darker(c, 0.4));
                cairo_fill(cr);
                // About two joints in five bear a leaf, to the left or the right with equal
                // chance.
                if (rng.Unit() < 0.4) {
                    double dir = rng.Unit() < 0.5 ? -1 : 1;
                    cairo_move_to(cr, x + wdt / 2, y);
                    // The first curve runs out to the tip, 56 sideways and 14 down, the second
                    // comes back lower to the same joint; the space between them is the leaf.
                    cairo_curve_to(cr, x + dir * 20, y - 10, x + dir * 40, y + 2, x + dir * 56, y + 14);
                    cairo_curve_to(cr, x + dir * 36, y + 8, x + dir * 18, y + 6, x + wdt / 2, y);
                    // The joint left its darker shade set, so the stalk's colour has to be chosen
                    // again for the leaf.
                    SetColour(cr, c);
                    cairo_fill(cr);
                }
                y += rng.Range(70, 110);
            }
        }
        Hills(cr, 700, 720, 650, 25, 5.0, Hex(0x061418), 1);
        for (int i = 0; i < 45; ++i) {
            // The place is drawn once and kept, because the wide faint halo and the small core of
            // a firefly must share a centre.
            double x = rng.Range(0, 700), y = rng.Range(250, 700);
            SoftDot(cr, x, y, rng.Range(7, 14), Hex(0xc8ff60), 0.25);
            SoftDot(cr, x, y, 2.2, Hex(0xf4ffc0), 0.45);
        }
    }
    MistBands(s, rng, 8, 0.1);
    Calm(s, kSeasonBrightness, kSeasonSaturation);
    out.Picture(s, "img/back/normal/summer.png", 0.5);
}

void Autumn(Output& out) {
    Surface s(700, 720);
    Rng rng(13);
    {
        Pen cr(s);
        VerticalGradient(cr, 700, 720, Hex(0x180a0a), Hex(0x3a1a10));
        // Across the left edge, completed by the mirrored tile before it.
        SoftDot(cr, 0, 170, 150, Hex(0xffc080), 0.1);
        // Only the right half of the disc falls on the surface; the left half comes from the
        // mirrored tile.
        Circle(cr, 0, 170, 70);
        SetColour(cr, Hex(0xf8d8a0), kMoonAlpha);
        cairo_fill(cr);
        Hills(cr, 700, 720, 440, 70, 4.0, Hex(0x301410), 1);
        Hills(cr, 700, 720, 560, 40, 7.0, Hex(0x24100c), 1);
        for (int i = 0; i < 60; ++i) {
            Rgb c = Mix(Hex(0xe04018), Hex(0xf0a030), rng.Unit());
            MaplePath(cr, rng.Range(0, 700), rng.Range(0, 720), rng.Range(8, 18), rng.Range(0, 6.28));
            SetColour(cr, c, rng.Range(0.25, 0.5));
            cairo_fill(cr);
        }
        // This near ridge is painted after the leaves and covers those that fell low, so they seem
        // to lie behind it.
        Hills(cr, 700, 720, 670, 20, 9.0, Hex(0x1a0a08), 1);
    }
    MistBands(s, rng, 10, 0.1);
    Calm(s, kSeasonBrightness, kSeasonSaturation);
    out.Picture(s, "img/back/normal/autumn.png", 0.5);
}

void Winter(Output& out) {
    Surface s(700, 720);
    Rng rng(14);
    {
        Pen cr(s);
        VerticalGradient(cr, 700, 720, Hex(0x08101e), Hex(0x1a2840));
        Hills(cr, 700, 720, 450, 60, 6.0, Hex(0x2a3a56), 1);
        // Pines on the slope.
        for (int t = 0; t < 12; ++t) {
            double x = rng.Range(0, 700), y = rng.Range(480, 560), hgt = rng.Range(60, 120);
            cairo_move_to(cr, x, y - hgt);
            cairo_line_to(cr, x + hgt * 0.3, y);
            cairo_line_to(cr, x - hgt * 0.3, y);
            cairo_close_path(cr);
            SetColour(cr, Hex(0x101c2a));
            cairo_fill(cr);
            cairo_move_to(cr, x, y - hgt);
            // The snow cap fits the tree's slope: 0.4 of the height below the tip, a side that
            // spreads 0.3 of the height in all has spread 0.12. A pine 100 high has a cap 40 high
            // and 24 wide at its foot, just as wide as the tree there.
            cairo_line_to(cr, x + hgt * 0.12, y - hgt * 0.6);
            cairo_line_to(cr, x - hgt * 0.12, y - hgt * 0.6);
            cairo_close_path(cr);
            SetColour(cr, Hex(0xc8d8ec), 0.5);
            cairo_fill(cr);
        }
        Hills(cr, 700, 720, 620, 30, 8.0, Hex(0x3a4a68), 1);
        for (int i = 0; i < 160; ++i) {
            double r = rng.Range(1.2, 3.5);
            SoftDot(cr, rng.Range(0, 700), rng.Range(0, 720), r * 2, Hex(0xf0f6ff), 0.3);
        }
        for (int i = 0; i < 14; ++i) {
            // A flake consists of open lines, so it is stroked and not filled, with 1.5 given as
            // the line width.
            SnowPath(cr, rng.Range(0, 700), rng.Range(0, 720), rng.Range(8, 16), 1.5);
            SetColour(cr, Hex(0xe8f0ff), 0.3);
            cairo_stroke(cr);
        }
    }
    MistBands(s, rng, 10, 0.12);
    // Snow is bright by nature: the winter night is calmed further.
    Calm(s, kSeasonBrightness * 0.85, kSeasonSaturation);
    out.Picture(s, "img/back/normal/winter.png", 0.5);
}

// ---- stills and the menus ----

const char* const kKana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
                             "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ",
                             "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン"};

// Columns of faint katakana drifting down a misty indigo night.
void KanaNight(const Surface& s, uint64_t seed, double brightness) {
    Rng rng(seed);
    const int w = s.width(), h = s.height();
    {
        Pen cr(s);
        VerticalGradient(cr, w, h, Hex(0x0a0c1c), Hex(0x1c1430));
        // Columns stand 34 pixels apart, which makes 20 of them on a width of 672 and 29 on 960.
        // Each starts at its own height up to 200 above the top edge, so the rows do not line up
        // across the picture.
        for (int col = 0; col * 34 < w; ++col) {
            double x = col * 34 + 6;
            double y = rng.Range(-200, 0);
            // The strength is set for a whole column and then varied for each sign: at brightness
            // 1 a sign lies between 0.07 * 0.4 = 0.028 and 0.2.
            double fade = rng.Range(0.07, 0.2) * brightness;
            while (y < h) {
                // 45 is the number of entries in kKana and has to change along with the table.
                const char* k = kKana[rng.Int(45)];
                if (rng.Unit() < 0.3) {
                    // A gap must move down a row as well, or the loop would try the same place
                    // again; about three rows in ten stay empty.
                    y += 32;
                    continue;
                }
                Text(cr, k, "IPAMincho", false, 26, x, y);
                SetColour(cr, Hex(0x8098d0), fade * rng.Range(0.4, 1));
                cairo_fill(cr);
                y += 32;
            }
        }
    }
    MistBands(s, rng, 12, 0.1);
}

void KatakanaStill(Output& out) {
    Surface s(672, 720);
    KanaNight(s, 21, 1.0);
    {
        // The lantern hangs at the field's centre, behind the last card's bullets: unlit, a
        // shape in the mist, so that nothing there glows like a bullet.
        Pen cr(s);
        // Glow, body, ribs and caps overlap. Collected in a group they are faded once as a single
        // picture; faded one by one, the lower parts would show through the upper ones.
        cairo_push_group(cr);
        Lantern(cr, 336, 360, 26, 0.6);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.22);
    }
    out.Picture(s, "img/back/normal/katakana.png", 0.5);
}

void ShikiStill(Output& out) {
    Surface s(672, 720);
    Rng rng(22);
    {
        Pen cr(s);
        const unsigned corners[4] = {0x3a1c36, 0x0c2a30, 0x3a1a10, 0x1a2840};
        // Four seasonal glows in the four corners over a dark ground.
        SetColour(cr, Hex(0x0c0c16));
        cairo_paint(cr);
        const double pos[4][2] = {{0, 0}, {672, 0}, {672, 720}, {0, 720}};
        // Spring lies top left, summer top right, autumn bottom right and winter bottom left, in
        // the order of corners. Each glow reaches 560 while the centre is about 492 away, so all
        // four still meet there, at an alpha near 0.11 each.
        for (int i = 0; i < 4; ++i) SoftDot(cr, pos[i][0], pos[i][1], 560, Lighter(Hex(corners[i]), 0.15), 0.9);
        // Each kind of ornament is drawn within the quarter of its season: blossoms, fireflies,
        // leaves and flakes follow the same order as the glows.
        for (int i = 0; i < 40; ++i) {
            SakuraPath(cr, rng.Range(0, 336), rng.Range(0, 360), rng.Range(5, 9), rng.Range(0, 6));
            SetColour(cr, Hex(0xf4b0c8), 0.3);
            cairo_fill(cr);
            SoftDot(cr, rng.Range(336, 672), rng.Range(0, 360), 4, Hex(0xc8ff60), 0.4);
            MaplePath(cr, rng.Range(336, 672), rng.Range(360, 720), rng.Range(7, 12), rng.Range(0, 6));
            SetColour(cr, Hex(0xe06020), 0.35);
            cairo_fill(cr);
            SnowPath(cr, rng.Range(0, 336), rng.Range(360, 720), rng.Range(6, 10), 1.3);
            SetColour(cr, Hex(0xe8f0ff), 0.35);
            cairo_stroke(cr);
        }
        Circle(cr, 336, 360, 200);
        SetColour(cr, Hex(0xe0e0ff), 0.08);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    MistBands(s, rng, 12, 0.12);
    // The graph card is fought over it: darker, its corners' colours kept but muted, and its
    // fireflies too small and faint to pass for the card's small bullets.
    Calm(s, 0.78, 0.8);
    out.Picture(s, "img/back/normal/shiki.png", 0.5);
}

void SpellTiles(Output& out) {
    // One picture that repeats every 1758 pixels down, cut in two.
    const int w = 672, h = 1758;
    Surface tall(w, h);
    Rng rng(23);
    {
        Pen cr(tall);
        SetColour(cr, Hex(0x120a22));
        cairo_paint(cr);
        for (int i = 0; i < 260; ++i) {
            double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(1, 2.5);
            // Each star is drawn a full height above and below as well, so one that is cut at an
            // edge goes on at the opposite one: a star at y 1757 also paints the top rows from y
            // -1.
            for (int k = -1; k <= 1; ++k) SoftDot(cr, x, y + k * h, r * 2, Hex(0xd8d0ff), 0.5);
        }
        // A river of light winding down, periodic in y.
        for (int band = 0; band < 3; ++band) {
            // Drawn well past both ends so the stroke's square ends never show.
            for (int y = -200; y <= h + 200; y += 6) {
                // The waves make 2 and 5 whole turns over h, so x is the same at y 0 and y 1758
                // and the river joins itself. A fraction of a turn, or anything added without this
                // period, would show as a seam. band shifts the phase, and the three strokes are
                // 60, 42 and 24 wide.
                double x = 336 + 160 * std::sin(2 * M_PI * y / h * 2 + band) + 50 * std::sin(2 * M_PI * y / h * 5);
                // With no current point the first call acts as a move, so each band needs no start
                // of its own; the stroke clears the path for the next.
                cairo_line_to(cr, x, y);
            }
            SetColour(cr, Hex(0x8060d0), 0.12);
            cairo_set_line_width(cr, 60 - band * 18);
            cairo_stroke(cr);
        }
    }
    Surface top(w, 879), bottom(w, 879);
    Paint(top, tall, 0, 0);
    // The offset of -879 lifts the lower half into view; 2 * 879 is 1758, so no row is lost or
    // doubled.
    Paint(bottom, tall, 0, -879);
    out.Picture(top, "img/back/01spell/00.png", 0.4);
    out.Picture(bottom, "img/back/01spell/01.png", 0.4);
}

void MenuBackground(Output& out) {
    Surface s(960, 720);
    KanaNight(s, 31, 1.0);
    {
        Pen cr(s);
        // A string of lanterns down the right edge, clear of every menu text (the difficulty
        // names reach x 815 at y 150..205).
        cairo_move_to(cr, 870, 0);
        cairo_curve_to(cr, 880, 200, 910, 400, 960, 560);
        SetColour(cr, Hex(0x2a2030));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const double ls[][2] = {{878, 190}, {893, 300}, {912, 400}, {938, 490}};
        // Lantern wants the middle of the body, hence the 60 below each listed point. At size 28
        // the first one has its centre at y 250 and spans about 208 to 281. Its glow has a radius
        // of about 73, and the nearest corner of the text, (815, 205), is some 77 away, so a
        // larger size or a higher place would touch it.
        for (const auto& p : ls) Lantern(cr, p[0], p[1] + 60, 28, 0.9);
    }
    out.Picture(s, "img/back/menu/katakana.png", 0.4);
}

void TitlePicture(Output& out) {
    Surface s(960, 720);
    Rng rng(32);
    {
        Pen cr(s);
        VerticalGradient(cr, 960, 720, Hex(0x080a18), Hex(0x221a34));
        for (int i = 0; i < 150; ++i)
            SoftDot(cr, rng.Range(0, 960), rng.Range(0, 420), rng.Range(1, 2.4), Hex(0xe8e8ff), 0.6);
        SoftDot(cr, 800, 130, 150, Hex(0xfff0d0), 0.22);
        Circle(cr, 800, 130, 58);
        SetColour(cr, Hex(0xfff4dc), 0.85);
        cairo_fill(cr);
        Hills(cr, 960, 720, 540, 50, 2.5, Hex(0x161024), 1);
        // The lanterns lined up along the bottom, each glowing in a season's colour.
        cairo_move_to(cr, -10, 560);
        cairo_curve_to(cr, 300, 620, 660, 620, 970, 560);
        SetColour(cr, Hex(0x100810));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            double x = 60 + i * 120;
            // A parabola follows the sag of the string: 4 * t * (1 - t) is 1 in the middle, which
            // gives 48 there, close to the curve's own 45. The last 58 hangs the body under it.
            // For i = 3, x is 420, t 0.4375 and y about 665.
            double t = x / 960.0;
            double y = 560 + 4 * 60 * t * (1 - t) * 0.8 + 58;
            Lantern(cr, x, y, 30, 1.0);
        }
        for (int i = 0; i < 4; ++i) {
            double x = 110 + i * 240;
            Accessory a[4] = {Accessory::Sakura, Accessory::Sunflower, Accessory::Maple, Accessory::Snow};
            // The emblem is faded as one group, so that its overlapping shapes do not show through
            // each other.
            cairo_push_group(cr);
            DrawAccessory(cr, a[i], x, 690, 34);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.6);
        }
    }
    MistBands(s, rng, 16, 0.16);
    out.Picture(s, "img/back/menu/narabi.png", 0.4);
}

void Board(Output& out) {
    Surface s(288, 720);
    Rng rng(41);
    {
        Pen cr(s);
        VerticalGradient(cr, 288, 720, Hex(0x141428), Hex(0x0c0a18));
        // Wave pattern along the foot, faint.
        for (int row = 0; row < 7; ++row)
            for (int col = -1; col < 7; ++col) {
                // Every second row is shifted by 24, half the spacing of 48, so its arcs stand
                // between those of the row above. Starting at column -1 fills the left edge.
                double cx = col * 48 + (row % 2) * 24, cy = 470 + row * 22;
                for (int k = 0; k < 3; ++k) {
                    // Without a new sub-path cairo would draw a straight line from the end of the
                    // last arc to the start of this one. From pi to 2 pi the arc is the upper
                    // half, since y runs downwards.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx, cy, 22 - k * 6, M_PI, 2 * M_PI);
                }
                SetColour(cr, Hex(0x304070), 0.25);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        cairo_rectangle(cr, 0, 0, 3, 720);
        SetColour(cr, Hex(0xc0a060));
        cairo_fill(cr);
        cairo_rectangle(cr, 6, 0, 1, 720);
        SetColour(cr, Hex(0xc0a060), 0.5);
        cairo_fill(cr);
        // The title at the head of the board.
        double w = TextWidth(cr, "霧灯綺譚", "IPAMincho", false, 44);
        // Text is placed by its left end, so half the measured width is taken from 144, the middle
        // of the board.
        Text(cr, "霧灯綺譚", "IPAMincho", false, 44, 144 - w / 2, 84);
        SetColour(cr, Hex(0xe8d8b0));
        cairo_fill(cr);
        cairo_move_to(cr, 40, 110);
        cairo_line_to(cr, 248, 110);
        SetColour(cr, Hex(0xc0a060), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Lantern(cr, 144, 610, 34, 0.8);
    }
    out.Picture(s, "img/board/20.png", 0.5);
}

// ---- emblems, circles and the clear picture ----

// An emblem turns behind a season card's bullets, over the field's centre: its large fills and
// inner lines are fainter than its outline, and the whole is a quarter strong, so that no
// bullet colour sinks into it.
constexpr double kEmblemFill = 0.4, kEmblemLine = 0.6;

void Emblem(Output& out, const char* file, const std::function<void(cairo_t*)>& draw, Rgb c) {
    Surface s(500, 500);
    {
        Pen cr(s);
        // The origin moves to the middle, so the drawing passed in works around (0, 0) and has to
        // stay within the inner ring's radius of 224.
        cairo_translate(cr, 250, 250);
        Circle(cr, 0, 0, 236);
        Circle(cr, 0, 0, 224);
        SetColour(cr, c);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Beads every 15 degrees, large and small in turn, sit at 230, midway between the two
        // rings. They are gathered into one path and filled in the rings' colour.
        for (int i = 0; i < 24; ++i) {
            double a = i * M_PI / 12;
            Circle(cr, 230 * std::cos(a), 230 * std::sin(a), i % 2 ? 3 : 6);
        }
        cairo_fill(cr);
        draw(cr);
    }
    // Fading comes last and multiplies what is there: a fill of 0.4 ends up at about 0.09, an
    // outline at 0.23.
    FadeAll(s, 0.23);
    out.Picture(s, std::string("img/back/texture/") + file, 0.4);
}

void Emblems(Output& out) {
    Emblem(
        out, "sakura.png",
        [](cairo_t* cr) {
            SakuraPath(cr, 0, 0, 200, 0);
            SetColour(cr, Hex(0xe87aa6), kEmblemFill);
            // The path is kept for the outline that follows; a plain fill would clear it.
            cairo_fill_preserve(cr);
            SetColour(cr, Hex(0xffe0ec));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // The five threads start straight up and stand 72 degrees apart. One stroke for all of
            // them keeps the half-clear lines from adding up where they meet in the middle.
            for (int i = 0; i < 5; ++i) {
                double a = -M_PI / 2 + i * 2 * M_PI / 5;
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 70 * std::cos(a), 70 * std::sin(a));
                Circle(cr, 76 * std::cos(a), 76 * std::sin(a), 8);
            }
            SetColour(cr, Hex(0xfff0a0), kEmblemLine);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        },
        Hex(0xffb0d0));
    Emblem(
        out, "taiyo.png",
        [](cairo_t* cr) {
            Star(cr, 0, 0, 16, 205, 120, 0);
            SetColour(cr, Hex(0xffb040), kEmblemFill);
            cairo_fill(cr);
            Circle(cr, 0, 0, 110);
            SetColour(cr, Hex(0xe0b050), kEmblemFill);
            cairo_fill_preserve(cr);
            SetColour(cr, Hex(0xfff8d0), kEmblemLine);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            // This inner ring is stroked with the colour and width still set from the ring before.
            Circle(cr, 0, 0, 80);
            cairo_stroke(cr);
        },
        Hex(0xffc060));
    Emblem(
        out, "kaede.png",
        [](cairo_t* cr) {
            MaplePath(cr, 0, 10, 210, 0);
            SetColour(cr, Hex(0xf05a28), kEmblemFill);
            cairo_fill_preserve(cr);
            SetColour(cr, Hex(0xffc080));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            const double angles[7] = {0, 0.85, 1.7, 2.55, -2.55, -1.7, -0.85};
            const double lobes[7] = {1.0, 0.82, 0.55, 0.3, 0.3, 0.55, 0.82};
            // Apart from the first, the entries pair up with equal lobes at opposite angles (1
            // with 6, 2 with 5, 3 with 4), so the veins mirror each other about the upright one.
            // Changing one of a pair makes the leaf lopsided.
            for (int i = 0; i < 7; ++i) {
                double a = -M_PI / 2 + angles[i];
                cairo_move_to(cr, 0, 10);
                cairo_line_to(cr, 190 * lobes[i] * std::cos(a), 10 + 190 * lobes[i] * std::sin(a));
            }
            cairo_move_to(cr, 0, 10);
            cairo_line_to(cr, 0, 220);
            SetColour(cr, Hex(0xffc080), kEmblemLine);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        },
        Hex(0xff8040));
    Emblem(
        out, "yuki.png",
        [](cairo_t* cr) {
            SnowPath(cr, 0, 0, 205, 18);
            SetColour(cr, Hex(0x80b8ff), kEmblemFill);
            // The same path is stroked twice: 18 wide in blue, then 7 wide in near white, which
            // leaves the blue as a border along both sides of each line.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 7);
            SetColour(cr, Hex(0xf0f8ff), kEmblemLine);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3 - M_PI / 2;
                cairo_line_to(cr, 60 * std::cos(a), 60 * std::sin(a));
            }
            cairo_close_path(cr);
            SetColour(cr, Hex(0x90b0d8), kEmblemFill);
            cairo_fill(cr);
        },
        Hex(0xa0d0ff));
}

void MagicCircle(Output& out, const char* file, Rgb c, Rgb c2, int points, const char* const* glyphs, int glyphCount) {
    Surface s(480, 480);
    {
        Pen cr(s);
        cairo_translate(cr, 240, 240);
        // Each pair is a radius and a line width.
        const double rings[][2] = {{232, 7}, {212, 3}, {160, 5}, {146, 2.5}, {60, 4}};
        for (const auto& r : rings) {
            Circle(cr, 0, 0, r[0]);
            SetColour(cr, c);
            cairo_set_line_width(cr, r[1]);
            cairo_stroke(cr);
        }
        // Glyphs round the band between the outer rings.
        for (int i = 0; i < glyphCount * 2; ++i) {
            // The set of glyphs goes round twice, so four glyphs fill eight places 45 degrees
            // apart. Each is drawn at the top, centred, after the canvas has been turned, and so
            // stands with its foot towards the middle.
            double a = i * 2 * M_PI / (glyphCount * 2);
            cairo_save(cr);
            cairo_rotate(cr, a);
            double w = TextWidth(cr, glyphs[i % glyphCount], "IPAMincho", false, 30);
            Text(cr, glyphs[i % glyphCount], "IPAMincho", false, 30, -w / 2, -176);
            SetColour(cr, c2);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // A star polygon inside the inner ring, and its double turned half a step.
        for (int k = 0; k < 2; ++k) {
            const int step = 2;
            for (int i = 0; i <= points; ++i) {
                // Joining every second point gives a five-pointed star in one line: 0, 2, 4, 1, 3,
                // 0. With 6 points it is 0, 2, 4, 0, a triangle drawn twice over, so the second
                // copy is turned by 60 degrees and not 30, which makes the six-pointed star of two
                // triangles. With 5 points the turn is 36 degrees.
                double a = -M_PI / 2 + k * (points == 6 ? 2 : 1) * M_PI / points +
                           (i * step % points) * 2 * M_PI / points;
                if (i == 0)
                    cairo_move_to(cr, 146 * std::cos(a), 146 * std::sin(a));
                else
                    cairo_line_to(cr, 146 * std::cos(a), 146 * std::sin(a));
            }
            cairo_close_path(cr);
            SetColour(cr, k == 0 ? c : c2, 0.9);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        // Twice as many dots as points, on the ring of radius 212: 12 dots at 30 degrees for 6
        // points, 10 at 36 degrees for 5.
        for (int i = 0; i < points * 2; ++i) {
            double a = i * M_PI / points;
            Circle(cr, 212 * std::cos(a), 212 * std::sin(a), 9);
            SetColour(cr, c2);
            cairo_fill(cr);
        }
    }
    // The blur works on a copy, so the sharp drawing is still there to lay over its own glow.
    Surface glow(480, 480);
    Paint(glow, s, 0, 0);
    Blur(glow, 10);
    Surface both(480, 480);
    Paint(both, glow, 0, 0, 0.9);
    Paint(both, s, 0, 0, 0.85);
    out.Picture(both, std::string("img/back/") + file, 0.4);
}

void Circles(Output& out) {
    const char* const plain[] = {"霧", "灯", "眠", "夢"};
    const char* const seasons[] = {"春", "夏", "秋", "冬"};
    // The last argument must equal the length of the glyph list, for the drawing indexes the list
    // by it.
    MagicCircle(out, "image0.png", Hex(0x7090ff), Hex(0xc0d0ff), 6, plain, 4);
    MagicCircle(out, "image1.png", Hex(0xff5060), Hex(0xffd070), 5, seasons, 4);
}

void Clear(Output& out) {
    Surface s(320, 120);
    {
        Pen cr(s);
        double w = TextWidth(cr, "CLEAR", "DejaVu Serif", true, 72);
        Text(cr, "CLEAR", "DejaVu Serif", true, 72, 160 - w / 2, 84);
    }
    Surface shape(320, 120);
    auto path = [](cairo_t* cr) {
        double w = TextWidth(cr, "CLEAR", "DejaVu Serif", true, 72);
        Text(cr, "CLEAR", "DejaVu Serif", true, 72, 160 - w / 2, 84);
    };
    // The glow goes down first and uses the same path as the letters painted next, so the two
    // cannot drift apart when the text or its place changes.
    Glow(s, path, Hex(0xffa030), 1.0, 12);
    {
        Pen cr(s);
        path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 86);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 1, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.5, 0.15);
        cairo_set_source(cr, g);
        // The gradient fills the letters and the path is kept, so that the dark outline runs over
        // their edges and holds them apart from the glow.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Hex(0x401800));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 30, 100);
        cairo_line_to(cr, 290, 100);
        SetColour(cr, Hex(0xffe090), 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Both stars lie 138 from the middle at x 160, just past the ends of the rule, and take
        // the rule's colour.
        Star(cr, 22, 100, 4, 9, 2, 0);
        Star(cr, 298, 100, 4, 9, 2, 0);
        cairo_fill(cr);
    }
    out.Picture(s, "img/back/clear.png", 1);
}

}  // namespace

// The calls do not depend on one another, since each has its own surface and seed; their order
// decides only the order in which the output lists the pictures.
void MakeScenery(Output& out) {
    Spring(out);
    Summer(out);
    Autumn(out);
    Winter(out);
    KatakanaStill(out);
    ShikiStill(out);
    SpellTiles(out);
    Emblems(out);
    Circles(out);
    Clear(out);
    MenuBackground(out);
    TitlePicture(out);
    Board(out);
}

std::vector<unsigned char> WindowIconPng() {
    Surface s(256, 256);
    {
        Pen cr(s);
        // Four quarter circles in clockwise order from the left side; cairo joins the end of each
        // to the start of the next with a straight line, which gives the sides. The square runs
        // from 8 to 248, so the border, 5 wide, is not cut off.
        cairo_new_sub_path(cr);
        const double r = 44;
        cairo_arc(cr, 8 + r, 8 + r, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, 248 - r, 8 + r, r, 1.5 * M_PI, 2 * M_PI);
        cairo_arc(cr, 248 - r, 248 - r, r, 0, 0.5 * M_PI);
        cairo_arc(cr, 8 + r, 248 - r, r, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 248);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.06, 0.07, 0.16);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.1, 0.24);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Hex(0xc0a060));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        Lantern(cr, 128, 138, 72, 1.2);
        // Three flat bands of haze at y 190, 206 and 222, each narrower than the one above, lie
        // over the lantern's foot, whose lower cap ends at about y 217.
        for (int i = 0; i < 3; ++i) {
            Ellipse(cr, 128, 190 + i * 16, 100 - i * 10, 8);
            SetColour(cr, Hex(0xd8e0f0), 0.15);
            cairo_fill(cr);
        }
        DrawAccessory(cr, Accessory::Sakura, 52, 52, 40);
    }
    // The icon is returned as bytes and not passed to the output, so it is not among the listed
    // pictures.
    return PngBytes(s);
}

}  // namespace assetgen
