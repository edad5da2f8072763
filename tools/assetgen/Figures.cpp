/*
 * Paints two kinds of figure from a Look, a large bust portrait and a small full-length one, as
 * layered cairo shapes, and supplies ready-made looks and ornaments. The portrait helpers draw
 * into one context in a fixed 440 x 520 space, so the order in which DrawPortrait calls them is
 * the stacking order. Cairo's current path is shared state: the path builders leave a path
 * pending, and their caller must fill or stroke it before starting another shape. Both figures are
 * composed off screen first and then painted once with the look's opacity.
 */
#include "Figures.h"

#include <cmath>

namespace assetgen {

namespace {

// Outlines are a darker shade of the colour they surround, so a new palette needs no separate line
// colours.
Rgb Ink(Rgb c) { return Darker(c, 0.6); }

// Paints the path the caller has just built. The fill preserves that path for the outline, and the
// final stroke consumes it, so the next shape starts from an empty path. The line is centred on
// the edge, so half its width covers the fill.
void FillStroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha = 1.0) {
    SetColour(cr, fill, alpha);
    cairo_fill_preserve(cr);
    SetColour(cr, line, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ---- portrait parts (440 x 520, head centred near x 220, looking right) ----

void BackHair(cairo_t* cr, const Look& l) {
    // Both outlines start and end at the crown (220, 36). Long hair runs down to the bottom edge
    // at y 520, while short hair stops at y 292, just above where the shoulders begin. The colour
    // is darker than the front hair so that the two layers stay distinct.
    cairo_move_to(cr, 220, 36);
    if (l.longHair) {
        cairo_curve_to(cr, 110, 36, 96, 150, 104, 250);
        cairo_curve_to(cr, 110, 340, 70, 430, 86, 520);
        cairo_line_to(cr, 360, 520);
        cairo_curve_to(cr, 372, 430, 334, 340, 340, 250);
        cairo_curve_to(cr, 348, 150, 330, 36, 220, 36);
    } else {
        cairo_curve_to(cr, 120, 36, 110, 150, 118, 230);
        cairo_curve_to(cr, 122, 270, 140, 290, 160, 292);
        cairo_line_to(cr, 290, 292);
        cairo_curve_to(cr, 310, 290, 326, 270, 326, 230);
        cairo_curve_to(cr, 334, 150, 320, 36, 220, 36);
    }
    cairo_close_path(cr);
    FillStroke(cr, Darker(l.hair, 0.18), Ink(l.hair), 3);
}

void Body(cairo_t* cr, const Look& l) {
    // Neck.
    cairo_rectangle(cr, 200, 240, 44, 70);
    // The neck reaches y 310 and the robe starts at y 296, so the robe has to be painted
    // afterwards to hide the neck's square lower end.
    FillStroke(cr, Darker(l.skin, 0.08), Ink(l.skin), 2.5);
    // Shoulders and sleeves.
    cairo_move_to(cr, 222, 296);
    cairo_curve_to(cr, 170, 300, 120, 316, 100, 352);
    cairo_curve_to(cr, 84, 390, 74, 460, 66, 520);
    cairo_line_to(cr, 378, 520);
    cairo_curve_to(cr, 370, 460, 360, 390, 344, 352);
    cairo_curve_to(cr, 324, 316, 274, 300, 222, 296);
    cairo_close_path(cr);
    FillStroke(cr, l.dress, Ink(l.dress), 3);
    // Crossed collar of the robe.
    cairo_move_to(cr, 190, 300);
    cairo_line_to(cr, 226, 392);
    cairo_line_to(cr, 262, 300);
    cairo_line_to(cr, 248, 298);
    cairo_line_to(cr, 226, 360);
    cairo_line_to(cr, 204, 298);
    cairo_close_path(cr);
    FillStroke(cr, l.collar, Ink(l.collar), 2.5);
    // The trim is an open V that is only stroked, never filled; its width of 9 makes it read as a
    // band.
    cairo_move_to(cr, 176, 306);
    cairo_line_to(cr, 226, 430);
    cairo_line_to(cr, 276, 306);
    SetColour(cr, l.dressTrim);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // Sleeve folds.
    for (int side = -1; side <= 1; side += 2) {
        // The side factor of -1 or 1 mirrors the fold about x 222, the middle of the robe, so the
        // tops lie at x 122 and 322.
        cairo_move_to(cr, 222 + side * 100, 380);
        cairo_curve_to(cr, 222 + side * 96, 430, 222 + side * 104, 480, 222 + side * 112, 520);
        SetColour(cr, Ink(l.dress), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void Pillow(cairo_t* cr, const Look& l) {
    // The pillow, its ornaments and the hands are placed relative to its own tilted centre. The
    // save and restore pair keeps that tilt from reaching later drawing.
    cairo_save(cr);
    cairo_translate(cr, 226, 470);
    cairo_rotate(cr, -0.08);
    cairo_move_to(cr, -120, -40);
    cairo_curve_to(cr, -40, -56, 40, -56, 120, -40);
    cairo_curve_to(cr, 132, 0, 132, 40, 120, 80);
    cairo_curve_to(cr, 40, 64, -40, 64, -120, 80);
    cairo_curve_to(cr, -132, 40, -132, 0, -120, -40);
    cairo_close_path(cr);
    FillStroke(cr, Lighter(l.dressTrim, 0.75), Ink(l.dressTrim), 3);
    for (int i = 0; i < 3; ++i) {
        // The ornaments land at x -70, 0 and 70 with y 8, 20 and 8, so the middle one hangs lower.
        DrawAccessory(cr, l.accessory, -70 + i * 70, 8 + (i % 2) * 12, 20);
    }
    // Sleeves round the pillow: two hands.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, side * 96, -30, 20, 15);
        FillStroke(cr, l.skin, Ink(l.skin), 2.5);
    }
    cairo_restore(cr);
}

void Face(cairo_t* cr, const Look& l) {
    cairo_move_to(cr, 146, 140);
    cairo_curve_to(cr, 144, 205, 176, 252, 226, 270);
    cairo_curve_to(cr, 272, 250, 298, 205, 296, 140);
    // One curve closes the top of the head. With its ends at y 140 and control points at y 64 it
    // peaks at 140 - 0.75 * 76 = 83, below the crown of the hair, which covers it.
    cairo_curve_to(cr, 296, 64, 146, 64, 146, 140);
    cairo_close_path(cr);
    // The gradient covers only y 150 to 270. Cairo extends the end colours, so the brow above 150
    // is plain skin colour and the warmer shade gathers towards the chin.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 150, 0, 270);
    cairo_pattern_add_color_stop_rgb(g, 0, l.skin.r, l.skin.g, l.skin.b);
    Rgb shade = Mix(l.skin, Hex(0xf0b8a8), 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is its source, so this releases only
    // the local one.
    cairo_pattern_destroy(g);
    SetColour(cr, Ink(l.skin));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Cheeks.
    for (double x : {184.0, 270.0}) {
        Ellipse(cr, x, 226, 16, 7);
        SetColour(cr, Hex(0xff8090), 0.28);
        cairo_fill(cr);
    }
    // Nose and mouth.
    cairo_move_to(cr, 232, 222);
    cairo_line_to(cr, 234, 228);
    SetColour(cr, Ink(l.skin), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A sleepy look gets a small open oval for a mouth, any other a curved smile line.
    if (l.sleepy) {
        Ellipse(cr, 232, 246, 5, 4);
        FillStroke(cr, Hex(0xd86070), Hex(0x803040), 1.5);
    } else {
        cairo_move_to(cr, 220, 243);
        cairo_curve_to(cr, 226, 250, 236, 250, 244, 242);
        SetColour(cr, Hex(0x803040));
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Draws one eye around (cx, cy) and is called once per eye. Both eyes have the same shape, not a
// mirrored one, which suits a head turned to the right: the outer end of the lash line is longer
// on that side.
void Eye(cairo_t* cr, const Look& l, double cx, double cy) {
    const Rgb lash = Hex(0x3a2230);
    cairo_save(cr);
    if (l.sleepy) {
        // Eyes closed in a peaceful curve, lashes hanging from it: she talks in her sleep.
        cairo_restore(cr);
        cairo_move_to(cr, cx - 20, cy - 2);
        cairo_curve_to(cr, cx - 10, cy + 10, cx + 10, cy + 10, cx + 21, cy - 3);
        SetColour(cr, lash);
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            // The three lashes sit at t = 0.25, 0.5 and 0.75, which puts them at cx - 9.75, cx +
            // 0.5 and cx + 10.75. The same t fans them out: their lower ends shift by -1.5, 0 and
            // 1.5. The middle one starts 1 unit lower, following the curve of the lid.
            double t = 0.25 + i * 0.25;
            double lx = cx - 20 + 41 * t, ly = cy + 5.5 - 4 * std::fabs(t - 0.5);
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + (t - 0.5) * 6, ly + 6);
        }
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 20, cy - 18);
        cairo_curve_to(cr, cx - 8, cy - 24, cx + 8, cy - 24, cx + 18, cy - 19);
        cairo_set_line_width(cr, 2.2);
        SetColour(cr, lash, 0.6);
        cairo_stroke(cr);
        return;
    }
    Ellipse(cr, cx, cy, 19, 22);
    // The white of the eye becomes the clip, confining iris, pupil and highlights to it. The path
    // is preserved because the fill that follows still needs it.
    cairo_clip_preserve(cr);
    SetColour(cr, {1, 1, 1});
    cairo_fill(cr);
    Ellipse(cr, cx + 4, cy + 2, 13, 19);
    // The iris runs from dark at the top to light at the bottom, as if shaded by the lid, with the
    // look's own eye colour at 60 percent of the way down.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 18, 0, cy + 20);
    Rgb top = Darker(l.eyes, 0.55), bottom = Lighter(l.eyes, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, l.eyes.r, l.eyes.g, l.eyes.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Ellipse(cr, cx + 5, cy + 2, 6, 9);
    SetColour(cr, Darker(l.eyes, 0.75));
    cairo_fill(cr);
    Circle(cr, cx - 1, cy - 7, 5);
    Circle(cr, cx + 10, cy + 10, 2.5);
    SetColour(cr, {1, 1, 1});
    cairo_fill(cr);
    // The clip has to be dropped here: the lash line starts at cx - 22 and ends at cx + 27,
    // outside the white, and would otherwise be cut off.
    cairo_restore(cr);
    cairo_move_to(cr, cx - 22, cy - 12);
    cairo_curve_to(cr, cx - 10, cy - 24, cx + 12, cy - 24, cx + 24, cy - 10);
    cairo_line_to(cr, cx + 27, cy - 4);
    SetColour(cr, lash);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 8, cy + 22);
    cairo_line_to(cr, cx + 12, cy + 21);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void FrontHair(cairo_t* cr, const Look& l) {
    const Rgb line = Ink(l.hair);
    // Crown and bangs: locks whose tips reach down to the brows.
    cairo_move_to(cr, 132, 200);
    cairo_curve_to(cr, 118, 90, 170, 30, 226, 30);
    cairo_curve_to(cr, 290, 30, 332, 90, 316, 200);
    // Each lock runs from a parting high on the brow down to a pointed tip.
    const double tips[][2] = {{296, 184}, {270, 172}, {246, 186}, {222, 170}, {198, 184}, {174, 170}, {152, 190}};
    const double valleys[] = {300, 282, 258, 234, 210, 186, 162, 140};
    const double valleyY[] = {200, 124, 130, 120, 128, 122, 130, 170};
    double px = 316, py = 200;
    // Each pass draws one lock, from the previous valley down to tip i and up to valley i + 1,
    // which is why the valley tables hold one entry more than the tips. Pass 0 goes from (316,
    // 200) to the tip (296, 184) and up to (282, 124); pass 6 ends at (140, 170). Adding a lock
    // means extending all three tables and the loop bound.
    for (int i = 0; i < 7; ++i) {
        double vx = valleys[i + 1], vy = valleyY[i + 1];
        (void)px;
        // The first control point is 20 above the previous valley and the second 20 above the tip,
        // so the strand arches out and then falls almost vertically to its point.
        cairo_curve_to(cr, tips[i][0] + 6, py - 20, tips[i][0] + 4, tips[i][1] - 20, tips[i][0], tips[i][1]);
        cairo_curve_to(cr, tips[i][0] - 2, tips[i][1] - 26, vx + 4, vy + 24, vx, vy);
        px = vx;
        py = vy;
    }
    // Joins the last valley to the starting point at (132, 200), so closing the path adds no
    // visible edge.
    cairo_curve_to(cr, 140, 170, 136, 190, 132, 200);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 200);
    cairo_pattern_add_color_stop_rgb(g, 0, l.hairLight.r, l.hairLight.g, l.hairLight.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, l.hair.r, l.hair.g, l.hair.b);
    cairo_pattern_add_color_stop_rgb(g, 1, Darker(l.hair, 0.15).r, Darker(l.hair, 0.15).g, Darker(l.hair, 0.15).b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Shine band across the crown.
    cairo_move_to(cr, 160, 86);
    cairo_curve_to(cr, 190, 64, 262, 64, 292, 88);
    SetColour(cr, Lighter(l.hairLight, 0.5), 0.7);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Side locks framing the face.
    const double end = l.longHair ? 420 : 300;
    for (int side = -1; side <= 1; side += 2) {
        // The locks start 86 either side of x 224. On the right x0 is 310 and the tip lies at x
        // 326; on the left they are 138 and 122.
        double x0 = 224 + side * 86;
        cairo_move_to(cr, x0, 120);
        cairo_curve_to(cr, x0 + side * 18, 200, x0 + side * 4, end - 80, x0 + side * 16, end);
        cairo_curve_to(cr, x0 - side * 10, end - 60, x0 - side * 22, 220, x0 - side * 14, 150);
        cairo_close_path(cr);
        FillStroke(cr, l.hair, line, 3);
    }
}

}  // namespace

// Opacity is not set here, so it keeps the value a new Look has.
Look Heroine() {
    Look l;
    l.hair = Hex(0x2f6aa0);
    l.hairLight = Hex(0x74b8e6);
    l.eyes = Hex(0x1eb8c8);
    l.dress = Hex(0xf4f4fa);
    l.dressTrim = Hex(0x2850a8);
    l.collar = Hex(0x9ad8f0);
    l.longHair = false;
    l.sleepy = false;
    l.pillow = false;
    l.accessory = Accessory::Ribbon;
    return l;
}

// Sets only the colours and the ornament. Hair length, sleepiness, pillow and opacity keep the
// values of a new Look, so a caller wanting others must set them on the result.
Look Spirit(int season) {
    Look l;
    switch (season) {
        case 0:
            l.hair = Hex(0xf0a0bc);
            l.hairLight = Hex(0xffd8e6);
            l.eyes = Hex(0x5cc070);
            l.dress = Hex(0xf8c8da);
            l.dressTrim = Hex(0xd85888);
            l.collar = Hex(0xfff4f8);
            l.accessory = Accessory::Sakura;
            break;
        case 1:
            l.hair = Hex(0x58b878);
            l.hairLight = Hex(0xb8eec0);
            l.eyes = Hex(0xf0a020);
            l.dress = Hex(0xf6f6ee);
            l.dressTrim = Hex(0x3a7ad8);
            l.collar = Hex(0xfff0a0);
            l.accessory = Accessory::Sunflower;
            break;
        case 2:
            l.hair = Hex(0xd8742c);
            l.hairLight = Hex(0xf8c070);
            l.eyes = Hex(0xa02828);
            l.dress = Hex(0xb0482c);
            l.dressTrim = Hex(0xf0b040);
            l.collar = Hex(0xfbe8c8);
            l.accessory = Accessory::Maple;
            break;
        // Any number other than 0, 1 or 2, negative ones included, gets the snow look, so the
        // colours are set whatever is passed.
        default:
            l.hair = Hex(0xd8e2f2);
            l.hairLight = Hex(0xffffff);
            l.eyes = Hex(0x4878d8);
            l.dress = Hex(0x5a7cc0);
            l.dressTrim = Hex(0xe8f0ff);
            l.collar = Hex(0xffffff);
            l.accessory = Accessory::Snow;
            break;
    }
    return l;
}

// Adds five closed petals to the current path without painting them. They are 72 degrees apart,
// and with turn 0 the first points straight up, because y grows downwards and a quarter turn is
// subtracted.
void SakuraPath(cairo_t* cr, double x, double y, double r, double turn) {
    for (int i = 0; i < 5; ++i) {
        double a = turn + i * 2 * M_PI / 5 - M_PI / 2;
        double ca = std::cos(a), sa = std::sin(a);
        double px = -sa, py = ca;  // across the petal
        cairo_move_to(cr, x, y);
        // A petal goes out along one side, dips into a notch at its end and returns along the
        // other side. For r = 10 and a petal pointing up, the two end points lie 1.2 either side
        // of the axis at a distance of 9.2, and the notch on the axis at 8.
        cairo_curve_to(cr, x + ca * r * 0.3 + px * r * 0.55, y + sa * r * 0.3 + py * r * 0.55,
                       x + ca * r * 0.95 + px * r * 0.45, y + sa * r * 0.95 + py * r * 0.45,
                       x + ca * r * 0.92 + px * r * 0.12, y + sa * r * 0.92 + py * r * 0.12);
        cairo_line_to(cr, x + ca * r * 0.8, y + sa * r * 0.8);
        cairo_line_to(cr, x + ca * r * 0.92 - px * r * 0.12, y + sa * r * 0.92 - py * r * 0.12);
        cairo_curve_to(cr, x + ca * r * 0.95 - px * r * 0.45, y + sa * r * 0.95 - py * r * 0.45,
                       x + ca * r * 0.3 - px * r * 0.55, y + sa * r * 0.3 - py * r * 0.55, x, y);
        cairo_close_path(cr);
    }
}

void MaplePath(cairo_t* cr, double x, double y, double r, double turn) {
    // Seven lobes of falling length, each a pointed spike with a notch between.
    const double lobes[7] = {1.0, 0.82, 0.55, 0.3, 0.3, 0.55, 0.82};
    // The angles run once round the leaf, from the top down one side and up the other. The step
    // from 2.55 to -2.55 crosses the bottom, leaving a gap of about 1.18 radians. Reordering the
    // entries would make the outline cross itself.
    const double angles[7] = {0, 0.85, 1.7, 2.55, -2.55, -1.7, -0.85};
    // Starting a fresh subpath keeps the first line from being joined to a point left over from
    // earlier drawing; with no current point, cairo treats that line as a move.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 7; ++i) {
        double a = turn - M_PI / 2 + angles[i];
        double prev = turn - M_PI / 2 + angles[i] - 0.42;
        double next = turn - M_PI / 2 + angles[i] + 0.42;
        // Five points make a lobe: base, shoulder, tip, shoulder, base. For r = 10 the second lobe
        // has its bases at a distance of 2.87, its shoulders at 5.74 and its tip at 8.2. The low
        // bases of neighbouring lobes form the notch between them.
        double l = lobes[i] * r;
        cairo_line_to(cr, x + std::cos(prev) * l * 0.35, y + std::sin(prev) * l * 0.35);
        cairo_line_to(cr, x + std::cos(a - 0.16) * l * 0.7, y + std::sin(a - 0.16) * l * 0.7);
        cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
        cairo_line_to(cr, x + std::cos(a + 0.16) * l * 0.7, y + std::sin(a + 0.16) * l * 0.7);
        cairo_line_to(cr, x + std::cos(next) * l * 0.35, y + std::sin(next) * l * 0.35);
    }
    cairo_close_path(cr);
}

// Lays down open lines, so the result must be stroked, not filled. It also sets the line width and
// round caps on the context, which stay in force after it returns.
void SnowPath(cairo_t* cr, double x, double y, double r, double width) {
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 - M_PI / 2;
        double ca = std::cos(a), sa = std::sin(a);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + ca * r, y + sa * r);
        for (double t : {0.45, 0.72}) {
            double bx = x + ca * r * t, by = y + sa * r * t;
            // The inner pair of twigs is longer than the outer one: for r = 10 they are 3.2 long
            // at a distance of 4.5, and 2.2 long at 7.2. They branch off at 45 degrees to either
            // side of the arm.
            double len = r * (t < 0.5 ? 0.32 : 0.22);
            for (int s = -1; s <= 1; s += 2) {
                double b = a + s * M_PI / 4;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(b) * len, by + std::sin(b) * len);
            }
        }
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Draws the ornament centred on (x, y), with line widths scaled by size so that small ones keep
// their proportions. Size is not the same extent for all shapes: the ribbon reaches about size to
// either side, the blossom and leaf about 0.6 of it or less. The current path must be empty on
// entry, or leftovers would be painted with the first shape.
void DrawAccessory(cairo_t* cr, Accessory a, double x, double y, double size) {
    switch (a) {
        case Accessory::Ribbon:
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + side * size * 0.6, y - size * 0.7, x + side * size * 1.1, y - size * 0.3,
                               x + side * size, y + size * 0.1);
                cairo_curve_to(cr, x + side * size * 0.9, y + size * 0.5, x + side * size * 0.4, y + size * 0.3, x, y);
                cairo_close_path(cr);
            }
            // Both loops are in one path and painted together; the knot comes afterwards to cover
            // the point where they meet.
            FillStroke(cr, Hex(0x40d0e8), Hex(0x106878), size * 0.08);
            Circle(cr, x, y, size * 0.18);
            FillStroke(cr, Hex(0x80e8f8), Hex(0x106878), size * 0.08);
            break;
        case Accessory::Sakura:
            SakuraPath(cr, x, y, size * 0.6, 0.2);
            FillStroke(cr, Hex(0xffc0d4), Hex(0xc04070), size * 0.05);
            Circle(cr, x, y, size * 0.12);
            SetColour(cr, Hex(0xf0d040));
            cairo_fill(cr);
            break;
        case Accessory::Sunflower:
            for (int i = 0; i < 12; ++i) {
                double ang = i * M_PI / 6;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, ang);
                Ellipse(cr, 0, -size * 0.38, size * 0.12, size * 0.22);
                // Cairo transforms points as they are added and does not save the path with the
                // state, so the turned petal survives this restore. The twelve petals collect in
                // one path and are painted once. They span 0.16 to 0.6 of size from the centre,
                // and the disc of radius 0.2 hides their inner ends.
                cairo_restore(cr);
            }
            FillStroke(cr, Hex(0xffd020), Hex(0xa06000), size * 0.04);
            Circle(cr, x, y, size * 0.2);
            FillStroke(cr, Hex(0x7a4010), Hex(0x402008), size * 0.04);
            break;
        case Accessory::Maple:
            MaplePath(cr, x, y, size * 0.6, 0.3);
            FillStroke(cr, Hex(0xe84020), Hex(0x801808), size * 0.05);
            break;
        case Accessory::Snow:
            SnowPath(cr, x, y, size * 0.55, size * 0.14);
            SetColour(cr, Hex(0x305090));
            // The same lines are stroked twice, dark at full width and then pale at half of it,
            // which leaves a dark rim round the flake. The path has to be preserved for the second
            // stroke.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, size * 0.07);
            SetColour(cr, Hex(0xe8f8ff));
            cairo_stroke(cr);
            break;
        case Accessory::None:
            break;
    }
}

// The parts are stacked on a separate layer and the look's opacity is applied once to the whole.
// Applied part by part, it would let the back hair and neck show through what covers them.
void DrawPortrait(const Surface& s, const Look& l, bool facingLeft) {
    // Scaled as shapes, not as pixels, so a larger portrait keeps crisp one-pixel edges.
    Surface layer(s.width(), s.height());
    {
        // The inner block ends this Pen before the layer is used as a source below.
        Pen cr(layer);
        cairo_scale(cr, s.width() / 440.0, s.height() / 520.0);
        BackHair(cr, l);
        Body(cr, l);
        Face(cr, l);
        // The eyes are centred on x 228, while the face outline is centred on x 221; that offset
        // turns the gaze to the right.
        Eye(cr, l, 190, 196);
        Eye(cr, l, 266, 196);
        FrontHair(cr, l);
        DrawAccessory(cr, l.accessory, 292, 84, l.accessory == Accessory::Ribbon ? 56 : 48);
        // The pillow comes last so that it and the hands lie over the robe and over the ends of
        // long side locks.
        if (l.pillow) Pillow(cr, l);
    }
    Pen cr(s);
    if (facingLeft) {
        // Maps x to width - x. The flip must be set before the source surface, because cairo fixes
        // a source's placement by the transformation in force when it is set. The ornament at x
        // 292 of 440 then appears at 148.
        cairo_translate(cr, s.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint_with_alpha(cr, l.opacity);
}

// Draws the small figure with the surface's centre as origin. The head and robe span y -40 to
// about 41 before scaling, so at scale 1 they need a surface a little over 80 high; scale enlarges
// outlines along with shapes.
void DrawChibi(const Surface& s, const Look& l, double scale) {
    Pen cr(s);
    cairo_translate(cr, s.width() / 2.0, s.height() / 2.0);
    cairo_scale(cr, scale, scale);
    const double lw = 1.4;
    // Everything up to the matching pop is drawn into a temporary group, so overlapping parts do
    // not show through one another when the opacity is below 1.
    cairo_push_group(cr);
    // Long hair behind.
    if (l.longHair) {
        cairo_move_to(cr, 0, -38);
        cairo_curve_to(cr, -30, -38, -28, 0, -24, 24);
        cairo_line_to(cr, 24, 24);
        cairo_curve_to(cr, 28, 0, 30, -38, 0, -38);
        cairo_close_path(cr);
        FillStroke(cr, Darker(l.hair, 0.18), Ink(l.hair), lw);
    }
    // Robe, flaring out.
    cairo_move_to(cr, -9, 2);
    cairo_curve_to(cr, -16, 14, -22, 28, -24, 38);
    cairo_curve_to(cr, -8, 42, 8, 42, 24, 38);
    cairo_curve_to(cr, 22, 28, 16, 14, 9, 2);
    cairo_close_path(cr);
    FillStroke(cr, l.dress, Ink(l.dress), lw);
    cairo_move_to(cr, -6, 3);
    cairo_line_to(cr, 0, 16);
    cairo_line_to(cr, 6, 3);
    SetColour(cr, l.dressTrim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // With a pillow the sleeves are left out and two round hands rest on its upper edge; otherwise
    // a hanging sleeve is drawn at either side.
    if (l.pillow) {
        cairo_move_to(cr, -17, 14);
        cairo_curve_to(cr, -6, 10, 6, 10, 17, 14);
        cairo_curve_to(cr, 19, 21, 19, 27, 17, 32);
        cairo_curve_to(cr, 6, 29, -6, 29, -17, 32);
        cairo_curve_to(cr, -19, 27, -19, 21, -17, 14);
        cairo_close_path(cr);
        FillStroke(cr, Lighter(l.dressTrim, 0.7), Ink(l.dressTrim), lw);
        DrawAccessory(cr, l.accessory, 0, 22, 9);
        for (int side = -1; side <= 1; side += 2) {
            Circle(cr, side * 13, 15, 3.5);
            FillStroke(cr, l.skin, Ink(l.skin), 1);
        }
    } else {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 9, 4);
            cairo_line_to(cr, side * 18, 22);
            cairo_line_to(cr, side * 12, 24);
            cairo_close_path(cr);
            FillStroke(cr, l.dress, Ink(l.dress), lw);
        }
    }
    // Head.
    Circle(cr, 0, -18, 17);
    FillStroke(cr, l.skin, Ink(l.skin), lw);
    for (int side = -1; side <= 1; side += 2) {
        double ex = side * 7;
        if (l.sleepy) {
            cairo_move_to(cr, ex - 4, -15);
            cairo_curve_to(cr, ex - 2, -12, ex + 2, -12, ex + 4, -15);
            SetColour(cr, Hex(0x3a2230));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        } else {
            Ellipse(cr, ex, -15, 3, 4.2);
            SetColour(cr, Darker(l.eyes, 0.3));
            cairo_fill(cr);
            Circle(cr, ex - 1, -16.5, 1.2);
            SetColour(cr, {1, 1, 1});
            cairo_fill(cr);
        }
        Ellipse(cr, side * 10, -9, 3, 1.5);
        SetColour(cr, Hex(0xff8090), 0.4);
        cairo_fill(cr);
    }
    // Bangs over the brow.
    cairo_move_to(cr, -19, -12);
    cairo_curve_to(cr, -22, -34, -10, -40, 0, -40);
    cairo_curve_to(cr, 10, -40, 22, -34, 19, -12);
    const double tips[][2] = {{14, -22}, {9, -19}, {4, -25}, {-2, -19}, {-7, -25}, {-11, -19}, {-15, -22}};
    // Straight lines zigzag from the right temple at (19, -12) through the seven points to the
    // left, and closing the path returns to (-19, -12). The points alternate between lower and
    // higher y, which gives a jagged fringe without curves at this small size.
    for (const auto& t : tips) cairo_line_to(cr, t[0], t[1]);
    cairo_close_path(cr);
    FillStroke(cr, l.hair, Ink(l.hair), lw);
    cairo_move_to(cr, -10, -33);
    cairo_curve_to(cr, -4, -37, 4, -37, 10, -33);
    SetColour(cr, l.hairLight, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    DrawAccessory(cr, l.accessory, 13, -33, l.accessory == Accessory::Ribbon ? 12 : 11);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, l.opacity);
}

}  // namespace assetgen
