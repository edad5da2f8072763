/*
 * The drawing layer under the generated pictures: colour arithmetic, an owned cairo surface, blur
 * and glow, whole-picture pixel filters, path shapes, text and PNG output. The shape and text
 * helpers add to the current path and leave filling or stroking to the caller, which is what lets
 * GlowAt take any path function. Functions that touch pixels directly flush the surface first and
 * mark it dirty afterwards, so that cairo's drawing and theirs see each other's results. Pixels
 * are premultiplied throughout, and the filters count on that.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace assetgen {

// A straight blend: t 0 gives a, 1 gives b, and t is not clamped. Darker by 0.35 therefore leaves
// 65 percent of every channel.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
// Reads 0xRRGGBB; 0xff8c1a becomes about 1, 0.55, 0.10. Bits above the lowest 24 are ignored.
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

// cairo hands out a new image surface cleared to transparent, and the glow layers and sheet cells
// rely on that.
Surface::Surface(int w, int h)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), width_(w), height_(h) {}
Surface::~Surface() { cairo_surface_destroy(surface_); }

void SetColour(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

namespace {

// One box pass along rows (step 1) or columns (step = stride), channel by channel.
void BoxPass(uint8_t* data, int count, int lines, int along, int across, int radius, std::vector<int>& line) {
    const int window = 2 * radius + 1;
    line.resize(static_cast<size_t>(count) * 4);
    for (int l = 0; l < lines; ++l) {
        uint8_t* base = data + static_cast<size_t>(l) * across;
        // Works from a copy, because the results overwrite pixels that later windows still need.
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c) line[i * 4 + c] = base[static_cast<size_t>(i) * along + c];
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            // Pixels beyond the ends count as zero while the divisor stays the full window, so
            // colour thins out towards the borders.
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < count) sum += line[i * 4 + c];
            for (int i = 0; i < count; ++i) {
                // Adding half the window rounds to nearest: with radius 1, the values 0, 255, 0
                // become 85, 85, 85.
                base[static_cast<size_t>(i) * along + c] = static_cast<uint8_t>((sum + window / 2) / window);
                // Slides the window by one: the value leaving on the left is taken off and the one
                // entering on the right added, so the cost does not grow with the radius.
                int out = i - radius, in = i + radius + 1;
                if (out >= 0) sum -= line[out * 4 + c];
                if (in < count) sum += line[in * 4 + c];
            }
        }
    }
}

}  // namespace

void Blur(const Surface& s, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const int w = s.width(), h = s.height();
    std::vector<int> line;
    // Each pass reaches half the radius, at least 1, so three passes spread a shape by up to 1.5
    // times the radius: a radius of 16 gives 8 a pass and 24 in all.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(data, w, h, 4, stride, r, line);
        // The same pass with the steps swapped: it moves by a stride along a column and by 4 bytes
        // from one column to the next.
        BoxPass(data, h, w, stride, 4, r, line);
    }
    cairo_surface_mark_dirty(s.get());
}

void GlowAt(const Surface& target, double ox, double oy, const PathFn& path, Rgb c, double alpha, int radius) {
    Surface layer(target.width(), target.height());
    {
        // The inner block ends the context before Blur works on the raw pixels.
        Pen cr(layer);
        cairo_translate(cr, ox, oy);
        path(cr);
        // Set after the path function, so a colour chosen there has no effect. The layer is filled
        // opaque and alpha is applied once, when it is laid on the target.
        SetColour(cr, c, 1.0);
        cairo_fill(cr);
    }
    Blur(layer, radius);
    Paint(target, layer, 0, 0, alpha);
}

void Glow(const Surface& target, const PathFn& path, Rgb c, double alpha, int radius) {
    GlowAt(target, 0, 0, path, c, alpha, radius);
}

void Paint(const Surface& target, const Surface& src, double x, double y, double alpha) {
    Pen cr(target);
    cairo_set_source_surface(cr, src.get(), x, y);
    cairo_paint_with_alpha(cr, alpha);
}

void FadeAll(const Surface& s, double alpha) {
    cairo_surface_flush(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width() * 4; ++x) {
            // All four bytes scale together, colour as well as alpha, which keeps the pixel
            // validly premultiplied. An alpha outside 0 to 1 would not fit the byte.
            uint8_t& v = data[static_cast<size_t>(y) * stride + x];
            v = static_cast<uint8_t>(std::lround(v * alpha));
        }
    cairo_surface_mark_dirty(s.get());
}

void Calm(const Surface& s, double brightness, double saturation) {
    cairo_surface_flush(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < s.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < s.width(); ++x) {
            // Premultiplied channels scale alike, so the sums work on them as they are.
            uint32_t p = row[x];
            double r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
            // The weights add up to 1, so greys stay unchanged by saturation. At saturation 0.5
            // and brightness 1, the channels 200, 100, 100 have a grey of about 121 and become
            // 161, 111, 111.
            double grey = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            auto calm = [&](double v) {
                return static_cast<uint32_t>(
                    std::lround(std::clamp((grey + (v - grey) * saturation) * brightness, 0.0, 255.0)));
            };
            row[x] = (p & 0xFF000000u) | calm(r) << 16 | calm(g) << 8 | calm(b);
        }
    }
    cairo_surface_mark_dirty(s.get());
}

void ShadePixels(const Surface& s, const ShadeFn& at) {
    cairo_surface_flush(s.get());
    uint8_t* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < s.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < s.width(); ++x) {
            // Colour and opacity start as black and 0, so a pixel the function leaves alone comes
            // out transparent.
            Rgb c;
            double a = 0;
            at(x + 0.5, y + 0.5, c, a);
            a = std::clamp(a, 0.0, 1.0);
            // cairo keeps its pixels premultiplied.
            row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
        }
    }
    cairo_surface_mark_dirty(s.get());
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scales a unit circle and restores before any stroke, so the caller's line keeps an even
    // width. Both radii must be nonzero, as cairo treats a zero scale as an error.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corner 0 points straight up and the corners alternate between outer and inner. Four
        // points give steps of 45 degrees, so a turn of M_PI / 4 puts the tips on the diagonals.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {
void UseFont(cairo_t* cr, const char* family, bool bold, double size) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
}  // namespace

void Text(cairo_t* cr, const std::string& utf8, const char* family, bool bold, double size, double x, double y) {
    UseFont(cr, family, bold, size);
    // x is the left start and y the baseline, not the top of the letters.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
}

double TextWidth(cairo_t* cr, const std::string& utf8, const char* family, bool bold, double size) {
    UseFont(cr, family, bold, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    // The advance, not the inked width, so the blank margins beside the letters count in centring.
    return e.x_advance;
}

void WritePng(const Surface& s, const std::string& path) {
    cairo_surface_flush(s.get());
    if (cairo_surface_write_to_png(s.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        // Ends the whole program, so callers need not check for a failed write.
        std::exit(1);
    }
}

namespace {
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    // cairo delivers the file in pieces, in order, so each is added at the end of the vector that
    // PngBytes passes as the closure.
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<unsigned char> PngBytes(const Surface& s) {
    std::vector<unsigned char> bytes;
    cairo_surface_flush(s.get());
    cairo_surface_write_to_png_stream(s.get(), Append, &bytes);
    return bytes;
}

}  // namespace assetgen
