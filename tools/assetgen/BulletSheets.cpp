/*
 * Draws the sheets of bullet and laser sprites, one colour to a cell, and hands each finished
 * sheet to the Output. MakeBulletSheets walks the kKinds table and then the laser sets; Sheet
 * gives every cell a blank surface of its own, calls the painter with that cell's colour and
 * copies the result into its place. The usual build-up in a painter is a blurred halo first, then
 * the coloured body, then a pale core, and Orb and Layered do all three for the plainer shapes.
 * Many painters hold their cell's centre as plain numbers, so a size in kKinds and its painter
 * have to change together.
 */
#include "BulletSheets.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Written as 0xRRGGBB and split by Hex. The order is the order of the cells in a sheet, so moving
// an entry recolours that column in every sheet drawn from the palette.
const unsigned kPalette[9] = {0xff2a3c, 0xff8c1a, 0xffd91a, 0x3ee03a, 0x22dcea, 0x3a64ff, 0xa448ff, 0xff4fc4, 0xf4f4ff};

const Rgb kWhite{1, 1, 1};

// A round body: soft coloured halo, coloured rim with a darker edge, near-white core.
void Orb(const Surface& s, double cx, double cy, double r, Rgb c, int blur, double core = 0.55) {
    // The path is drawn round 0,0 because GlowAt moves the origin to cx, cy. The halo must go down
    // before the body, or it would veil the rim.
    GlowAt(
        s, cx, cy, [&](cairo_t* cr) { Circle(cr, 0, 0, r * 1.12); }, c, 0.95, blur);
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    Rgb soft = Lighter(c, 0.75);
    cairo_pattern_add_color_stop_rgba(g, core, soft.r, soft.g, soft.b, 1);
    // The full colour holds from core + 0.15 to 0.9, so core has to stay below 0.75 for the bands
    // to keep their order; the largest in use, 0.62, gives 0.77.
    cairo_pattern_add_color_stop_rgba(g, core + 0.15, c.r, c.g, c.b, 1);
    Rgb edge = Darker(c, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.9, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, 1);
    Circle(cr, cx, cy, r);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A shape drawn three times: halo, coloured body, white core (the path at a smaller scale).
void Layered(const Surface& s, const PathFn& body, Rgb c, int blur, double coreScale, double coreShiftY = 0) {
    // The body has to be a path round 0,0, since it is moved to the middle of the cell and scaled
    // about that point for the halo and the core.
    double cx = s.width() / 2.0, cy = s.height() / 2.0;
    GlowAt(
        s, cx, cy,
        [&](cairo_t* cr) {
            cairo_scale(cr, 1.12, 1.12);
            body(cr);
        },
        c, 0.95, blur);
    Pen cr(s);
    cairo_translate(cr, cx, cy);
    body(cr);
    SetColour(cr, c);
    // Keeps the path so that the outline below runs along the same shape; the stroke then clears
    // it, which lets body start afresh for the core.
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(c, 0.4), 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The shift comes before the scale, so coreShiftY counts in whole cell pixels and is not
    // shrunk by coreScale.
    cairo_translate(cr, 0, coreShiftY);
    cairo_scale(cr, coreScale, coreScale);
    body(cr);
    SetColour(cr, Lighter(c, 0.88));
    cairo_fill(cr);
}

void Small(const Surface& s, Rgb c, int) { Orb(s, 8, 8, 5.6, c, 2); }

void Barrier(const Surface& s, Rgb c, int) {
    // Six corners from the top one, 60 degrees apart. There is no move first: the first
    // cairo_line_to acts as one because the path is empty, so the lambda must not be called with a
    // path still pending.
    auto hex = [](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
            double a = -M_PI / 2 + i * M_PI / 3;
            cairo_line_to(cr, 9.5 * std::cos(a), 11.5 * std::sin(a));
        }
        cairo_close_path(cr);
    };
    Layered(s, hex, c, 3, 0.5);
    Pen cr(s);
    cairo_translate(cr, 14, 15);
    // Puts a white ring between the body's edge at scale 1 and the core's at 0.5. The scale also
    // thins the stroke: a width of 1.2 comes out at about 0.94 pixels.
    cairo_scale(cr, 0.78, 0.78);
    hex(cr);
    SetColour(cr, kWhite, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A four-pointed star with tips at outer and waists at inner; a diag above 0 adds a second star
// turned by 45 degrees. A broad round glow lies under it, and a white spot fading to nothing at
// 2.2 times inner hides the place where the rays meet.
void Spark(const Surface& s, Rgb c, double outer, double inner, double diag, int blur) {
    double cx = s.width() / 2.0, cy = s.height() / 2.0;
    GlowAt(
        s, cx, cy, [&](cairo_t* cr) { Circle(cr, 0, 0, outer * 0.45); }, c, 0.9, blur);
    Layered(
        s,
        [&](cairo_t* cr) {
            Star(cr, 0, 0, 4, outer, inner, 0);
            // Both stars go into one path and wind the same way, so their overlap fills as one
            // shape instead of leaving a hole.
            if (diag > 0) Star(cr, 0, 0, 4, diag, inner * 0.9, M_PI / 4);
        },
        c, blur / 2 + 1, 0.5);
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, inner * 2.2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    Circle(cr, cx, cy, inner * 2.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A diag of 0 leaves out the diagonal rays. The tips reach 16.5 of the 19 pixels from the centre
// to the cell's edge, which leaves a little room for the glow.
void SparkSmall(const Surface& s, Rgb c, int) { Spark(s, c, 16.5, 3.2, 0, 4); }
void SparkBig(const Surface& s, Rgb c, int) { Spark(s, c, 34, 6, 21, 8); }

void Kome(const Surface& s, Rgb c, int) {
    Layered(
        s, [](cairo_t* cr) { Ellipse(cr, 0, 0, 6.2, 12.8); }, c, 3, 0.5);
}

void Umaibo(const Surface& s, Rgb c, int) {
    Layered(
        s,
        [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            // Half a circle over the top, then half a circle under the bottom. cairo_arc draws a
            // line from the current point to its start, which makes the right side, and closing
            // the path makes the left one, for a rod 55 pixels long.
            cairo_arc(cr, 0, -23, 4.5, M_PI, 2 * M_PI);
            cairo_arc(cr, 0, 23, 4.5, 0, M_PI);
            cairo_close_path(cr);
        },
        c, 4, 0.5);
}

void Kodama(const Surface& s, Rgb c, int) {
    auto wisp = [](cairo_t* cr) {
        cairo_move_to(cr, 0, -15);
        cairo_curve_to(cr, 8, -15, 11, -8, 11, -3);
        cairo_curve_to(cr, 11, 4, 6, 8, 3, 10);
        cairo_curve_to(cr, 1, 12, 3, 14, 0, 15.5);
        cairo_curve_to(cr, -4, 13, -2, 11, -4, 9);
        cairo_curve_to(cr, -8, 7, -11, 3, -11, -3);
        cairo_curve_to(cr, -11, -9, -7, -15, 0, -15);
        cairo_close_path(cr);
    };
    GlowAt(s, 16, 16, wisp, c, 0.9, 4);
    Pen cr(s);
    // The translation stays in force for the gradient too, which is why its centre below is given
    // as 0, -4 and not in cell pixels.
    cairo_translate(cr, 16, 16);
    wisp(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, -4, 0, 0, -4, 13);
    Rgb soft = Lighter(c, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, soft.r, soft.g, soft.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.8, c.r, c.g, c.b, 0.85);
    // The body stays partly see-through, so the halo beneath tints its edge. The gradient ends 13
    // pixels from its centre, at y 9 straight down, and the tail below that keeps this last
    // colour, since cairo pads gradients by default.
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Yosei(const Surface& s, Rgb c, int) {
    Pen cr(s);
    cairo_translate(cr, 27, 27);
    // Two wings a side, mirrored by the sign of the angle. An ellipse centred 13 pixels above the
    // hub is turned by 0.75 radians for the upper wing, landing near 9, -9.5, or by 2.15 for the
    // smaller lower one, near 11, 7.
    for (int side = -1; side <= 1; side += 2) {
        for (int pair = 0; pair < 2; ++pair) {
            cairo_save(cr);
            double a = side * (pair == 0 ? 0.75 : 2.15);
            cairo_rotate(cr, a);
            Ellipse(cr, 0, -13, pair == 0 ? 7.5 : 5.5, pair == 0 ? 13 : 9.5);
            // Undoes the turn before the next wing. The path outlives the restore because cairo
            // does not save it with the rest of the state, so it can still be filled and stroked.
            cairo_restore(cr);
            SetColour(cr, Lighter(c, 0.35), 0.42);
            cairo_fill_preserve(cr);
            SetColour(cr, Lighter(c, 0.6), 0.85);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
    // Comes last so that the body covers the roots of the wings.
    Orb(s, 27, 27, 7, c, 3);
}

void Ring(const Surface& s, Rgb c, int) {
    GlowAt(
        s, 18, 18,
        [](cairo_t* cr) {
            Circle(cr, 0, 0, 15);
            Circle(cr, 0, 0, 8);
            // Both circles run the same way, so the default winding rule would fill the hole.
            // GlowAt fills with the same context after this call, so the rule set here still
            // holds.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        },
        c, 0.95, 3);
    Pen cr(s);
    Circle(cr, 18, 18, 11.5);
    SetColour(cr, Darker(c, 0.3));
    cairo_set_line_width(cr, 6.5);
    // One circle is stroked three times, each narrower than the last: the dark edge spans radii
    // 8.25 to 14.75, the colour 9 to 14 and the pale core 10.5 to 12.5. The path has to be
    // preserved until the last stroke.
    cairo_stroke_preserve(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColour(cr, Lighter(c, 0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Ame(const Surface& s, Rgb c, int) {
    Layered(
        s,
        [](cairo_t* cr) {
            cairo_move_to(cr, 0, 24);
            cairo_curve_to(cr, 3, 10, 11, 2, 11, -8);
            // Runs from the right side over the top to the left; a plain cairo_arc would go round
            // underneath, through the drop's body.
            cairo_arc_negative(cr, 0, -8, 11, 0, M_PI);
            cairo_curve_to(cr, -11, 2, -3, 10, 0, 24);
            cairo_close_path(cr);
        },
        c, 4, 0.52, -5);
}

void Tama(const Surface& s, Rgb c, int) { Orb(s, 31, 31, 22, c, 8, 0.6); }
void Odama(const Surface& s, Rgb c, int) { Orb(s, 54, 54, 34, c, 16, 0.62); }

// Serves both the laser bullet and laserBody2. Across, it is fixed to a cell 12 pixels wide with
// its axis at x 6; along, it follows the cell's height.
void ThinBeam(const Surface& s, Rgb c) {
    double h = s.height();
    GlowAt(
        s, 6, 0, [&](cairo_t* cr) { cairo_rectangle(cr, -3, 4, 6, h - 8); }, c, 1.0, 4);
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 12, 0);
    Rgb soft = Lighter(c, 0.8);
    // The stops mirror each other about 0.5. In pixels the colour rises from nothing at 1.8 to
    // full at 3.6, with a white line at 6.
    cairo_pattern_add_color_stop_rgba(g, 0.15, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.42, soft.r, soft.g, soft.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.58, soft.r, soft.g, soft.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.85, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, 0, 3, 12, h - 6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Gives ThinBeam the third argument that CellFn asks for; the laserBody2 sheet passes ThinBeam
// itself, since Sheet's own callback takes two.
void Laser(const Surface& s, Rgb c, int) { ThinBeam(s, c); }

void Ofuda(const Surface& s, Rgb c, int) {
    GlowAt(
        s, 15, 24.5, [](cairo_t* cr) { cairo_rectangle(cr, -11.5, -20.5, 23, 41); }, c, 0.9, 4);
    Pen cr(s);
    cairo_translate(cr, 15, 24.5);
    cairo_rectangle(cr, -11, -20, 22, 40);
    SetColour(cr, Lighter(c, 0.88));
    cairo_fill_preserve(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A seal character in the colour of the rim.
    double w = TextWidth(cr, "封", "IPAMincho", false, 19);
    // Starting half the measured width left of the axis centres the character. Text adds its
    // outline to the path, so the fill below is what paints it.
    Text(cr, "封", "IPAMincho", false, 19, -w / 2, -3);
    SetColour(cr, Darker(c, 0.1));
    cairo_fill(cr);
    Circle(cr, 0, 9, 3.2);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void StarKind(const Surface& s, Rgb c, int) {
    Layered(
        s, [](cairo_t* cr) { Star(cr, 0, 1, 5, 14, 6.2, 0); }, c, 3, 0.48, 0.5);
}

void Rain(const Surface& s, Rgb c, int) {
    GlowAt(
        s, 10, 0,
        [](cairo_t* cr) {
            // The same outline as the body below, but a little larger, so the glow shows all round
            // it. A change to one outline needs the same change in the other.
            cairo_move_to(cr, 0, 2);
            cairo_curve_to(cr, 5, 8, 6, 12, 5, 15);
            cairo_line_to(cr, 1, 32);
            cairo_line_to(cr, -1, 32);
            cairo_line_to(cr, -5, 15);
            cairo_curve_to(cr, -6, 12, -5, 8, 0, 2);
            cairo_close_path(cr);
        },
        c, 0.9, 3);
    Pen cr(s);
    cairo_translate(cr, 10, 0);
    cairo_move_to(cr, 0, 3);
    cairo_curve_to(cr, 4.5, 8, 5.5, 12, 4.5, 15);
    cairo_line_to(cr, 0.8, 31);
    cairo_line_to(cr, -0.8, 31);
    cairo_line_to(cr, -4.5, 15);
    cairo_curve_to(cr, -5.5, 12, -4.5, 8, 0, 3);
    cairo_close_path(cr);
    // Runs down the drop from a white, opaque head to a tail at a quarter of full opacity; the
    // 0.28 stop falls at about y 10.8, in the widest part.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 31);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.28, Lighter(c, 0.3).r, Lighter(c, 0.3).g, Lighter(c, 0.3).b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Ellipse(cr, 0, 10, 2, 4);
    SetColour(cr, kWhite);
    cairo_fill(cr);
}

void Rainbow(const Surface& s, Rgb c, int) {
    GlowAt(
        s, 10, 10, [](cairo_t* cr) { Circle(cr, 0, 0, 8.4); }, c, 0.8, 2);
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_radial(10, 10, 0, 10, 10, 8.2);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 1);
    Circle(cr, 10, 10, 8.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // An iridescent sheen round the rim: six hues in arcs.
    for (int i = 0; i < 6; ++i) {
        // Takes palette entries 0 to 4 and then 6, skipping 5, so that six arcs of 60 degrees
        // close the ring.
        Rgb hue = BulletColour(i == 5 ? 6 : i);
        cairo_arc(cr, 10, 10, 6.9, i * M_PI / 3, (i + 1) * M_PI / 3);
        SetColour(cr, Lighter(hue, 0.3), 0.75);
        cairo_set_line_width(cr, 1.6);
        // Stroking inside the loop gives each arc its own colour and empties the path, so the next
        // arc is not joined to this one.
        cairo_stroke(cr);
    }
    Circle(cr, 10, 10, 8.1);
    SetColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    Ellipse(cr, 7, 6.5, 3, 2);
    SetColour(cr, kWhite, 0.95);
    cairo_fill(cr);
}

void BkUmaibo(const Surface& s, Rgb c, int) {
    auto rod = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -13, 4.5, M_PI, 2 * M_PI);
        cairo_arc(cr, 0, 13, 4.5, 0, M_PI);
        cairo_close_path(cr);
    };
    GlowAt(
        s, 14, 20,
        [&](cairo_t* cr) {
            // Widens more than it lengthens: the halo's half-height is 17.5 * 1.1, or 19.25, which
            // just fits the 20 pixels to the cell's edge.
            cairo_scale(cr, 1.35, 1.1);
            rod(cr);
        },
        Lighter(c, 0.2), 1.0, 4);
    Pen cr(s);
    cairo_translate(cr, 14, 20);
    rod(cr);
    // Keeps 12 percent of the colour, so the rod is nearly black and the light outline carries the
    // hue, the reverse of what Layered gives.
    SetColour(cr, Darker(c, 0.88));
    cairo_fill_preserve(cr);
    SetColour(cr, Lighter(c, 0.35));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void Tubu(const Surface& s, Rgb c, int) {
    Layered(
        s, [](cairo_t* cr) { Ellipse(cr, 0, 0, 3.6, 6.2); }, c, 2, 0.5);
}

using CellFn = void (*)(const Surface&, Rgb, int);

// One sheet of bullets. w and h are the size of a cell, not of the sheet; cells may not exceed
// columns * rows, nor the nine colours of the palette.
struct Kind {
    const char* file;
    int columns, rows, w, h, cells;
    CellFn draw;
};

const Kind kKinds[] = {
    {"00.small.png", 8, 1, 16, 16, 8, Small},
    {"01.barrier.png", 8, 1, 28, 30, 8, Barrier},
    {"02.sparkSmall.png", 8, 1, 38, 38, 8, SparkSmall},
    {"03.kome.png", 8, 1, 18, 31, 8, Kome},
    {"04.umaibo.png", 8, 1, 64, 64, 8, Umaibo},
    {"05.sparkBig.png", 8, 1, 76, 76, 8, SparkBig},
    {"06.kodama.png", 8, 1, 32, 32, 8, Kodama},
    {"07.yosei.png", 8, 1, 54, 54, 8, Yosei},
    {"08.ring.png", 8, 1, 36, 36, 8, Ring},
    {"09.ame.png", 8, 1, 30, 57, 8, Ame},
    {"10.tama.png", 8, 1, 62, 62, 8, Tama},
    {"11.odama.png", 8, 1, 108, 108, 8, Odama},
    {"12.laser.png", 8, 1, 12, 240, 8, Laser},
    {"13.ofuda.png", 4, 2, 30, 49, 8, Ofuda},
    {"14.star.png", 8, 1, 34, 34, 8, StarKind},
    {"15.rain.png", 8, 1, 20, 34, 8, Rain},
    {"16.rainbow.png", 8, 1, 20, 20, 8, Rainbow},
    {"17.bkumaibo.png", 8, 1, 28, 40, 8, BkUmaibo},
    {"18.tubu.png", 9, 1, 12, 18, 9, Tubu},
};

// Fills the grid row by row. With 4 columns and cells of 30 x 49, cell 5 lands at x 30, y 49. The
// list of colours must hold at least `cells` entries; further ones are ignored, which is how the
// eight-cell sheets leave out white.
void Sheet(Output& out, const std::string& file, int columns, int rows, int w, int h, int cells,
           const std::vector<Rgb>& colours, const std::function<void(const Surface&, Rgb)>& draw, double enlarge) {
    Surface sheet(columns * w, rows * h);
    for (int i = 0; i < cells; ++i) {
        // A separate surface cuts the glow off at the cell's edge, so it cannot spill into the
        // neighbouring sprite.
        Surface cell(w, h);
        draw(cell, colours[i]);
        const int x = (i % columns) * w, y = (i / columns) * h;
        Paint(sheet, cell, x, y);
    }
    out.Picture(sheet, "img/bullet/" + file, enlarge);
}

// A wide beam: bright coloured walls, a soft edge, and a light, see-through core, so that
// bullets crossing the beam, even pale ones, still show against it; its far end fades out.
void WideBeam(const Surface& s, Rgb c, bool banded) {
    const int w = s.width(), h = s.height();
    Pen cr(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    Rgb soft = Lighter(c, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.14, c.r, c.g, c.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.26, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.33, soft.r, soft.g, soft.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.42, c.r, c.g, c.b, 0.4);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.58, c.r, c.g, c.b, 0.4);
    cairo_pattern_add_color_stop_rgba(g, 0.67, soft.r, soft.g, soft.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.74, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.86, c.r, c.g, c.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1.0, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (banded) {
        // Faint travelling bands, so a turning beam shows its motion.
        for (int y = 0; y < h; y += 46) {
            // The step of 46 goes exactly 20 times into the 920 rows of the banded sheet, so the
            // spacing stays even to the end. The bands cover the middle 40 percent, between the
            // bright walls.
            cairo_rectangle(cr, w * 0.3, y, w * 0.4, 10);
            SetColour(cr, kWhite, 0.35);
            cairo_fill(cr);
        }
    }
    // Fade the far end to nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    // DEST_IN multiplies what is already drawn by this gradient's alpha, so it has to come after
    // the beam and the bands. Above h - 90 the gradient is padded with alpha 1 and leaves the
    // picture as it is.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, h - 90, 0, h);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

void Root(const Surface& s, Rgb c) {
    double r = s.width() / 2.0;
    // In a 10 pixel cell r is 5, too small for rays, so a plain orb of radius 3.1 has to do. A 60
    // pixel cell gives an orb of 10.8 with diagonal rays reaching 28.5.
    if (r < 8) {
        Orb(s, r, r, r * 0.62, c, 1);
        return;
    }
    Orb(s, r, r, r * 0.36, c, static_cast<int>(r / 3));
    Pen cr(s);
    Star(cr, r, r, 4, r * 0.95, r * 0.08, M_PI / 4);
    SetColour(cr, Lighter(c, 0.6), 0.7);
    cairo_fill(cr);
}

}  // namespace

// The index must lie in 0 to 8; it is not checked.
Rgb BulletColour(int index) { return Hex(kPalette[index]); }

void MakeBulletSheets(Output& out) {
    std::vector<Rgb> palette;
    palette.reserve(9);
    for (int i = 0; i < 9; ++i) palette.push_back(BulletColour(i));
    for (const Kind& k : kKinds) {
        // Enlarged on the contact sheet as far as two copies side by side still fit.
        double enlarge = std::max(1, std::min(3, 1250 / (k.w * k.columns)));
        // Width alone would allow the 12 x 240 laser cells a factor of 3, making them 720 pixels
        // tall, so tall cells stay at their own size.
        if (k.h >= 200) enlarge = 1;
        Sheet(
            out, k.file, k.columns, k.rows, k.w, k.h, k.cells, palette,
            [&](const Surface& cell, Rgb c) { k.draw(cell, c, 0); }, enlarge);
    }
    // Laser sets: 0 ice blue and crimson, 1 violet and jade, 2 the eight bullet colours.
    const std::vector<Rgb> set0 = {Hex(0x4cc8ff), Hex(0xff3050)};
    const std::vector<Rgb> set1 = {Hex(0xb050ff), Hex(0x30e090)};
    Sheet(
        out, "laserBody0.png", 2, 1, 60, 920, 2, set0, [](const Surface& s, Rgb c) { WideBeam(s, c, false); }, 0.5);
    Sheet(
        out, "laserBody1.png", 2, 1, 60, 920, 2, set1, [](const Surface& s, Rgb c) { WideBeam(s, c, true); }, 0.5);
    Sheet(out, "laserBody2.png", 8, 1, 12, 240, 8, palette, ThinBeam, 1);
    Sheet(out, "laserRoot0.png", 2, 1, 60, 60, 2, set0, Root, 2);
    Sheet(out, "laserRoot1.png", 2, 1, 10, 10, 2, set1, Root, 4);
    Sheet(out, "laserRoot2.png", 2, 1, 60, 60, 2, {palette[0], palette[5]}, Root, 2);
}

}  // namespace assetgen
