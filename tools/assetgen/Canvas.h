// Small helpers over cairo for the generated pictures: owned surfaces, colours, soft glows,
// text through fontconfig, and PNG output.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black
Rgb Hex(unsigned v);

// An ARGB32 surface that frees itself.
class Surface {
public:
    Surface(int w, int h);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* get() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A cairo context that destroys itself.
class Pen {
public:
    explicit Pen(const Surface& s) : cr_(cairo_create(s.get())) {}
    ~Pen() { cairo_destroy(cr_); }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    operator cairo_t*() const { return cr_; }

private:
    cairo_t* cr_ = nullptr;
};

using PathFn = std::function<void(cairo_t*)>;

void SetColour(cairo_t* cr, Rgb c, double a = 1.0);
// Three box passes: close to a gaussian of the given radius, on premultiplied pixels.
void Blur(const Surface& s, int radius);
// Fills the path in the colour on a layer, blurs it and lays it on the target.
void Glow(const Surface& target, const PathFn& path, Rgb c, double alpha, int radius);
// Same, but the path is given in the target's own coordinates with an offset origin.
void GlowAt(const Surface& target, double ox, double oy, const PathFn& path, Rgb c, double alpha, int radius);
void Paint(const Surface& target, const Surface& src, double x, double y, double alpha = 1.0);
// Multiplies every pixel's alpha: makes a finished picture subtler.
void FadeAll(const Surface& s, double alpha);
// Takes colour out of a finished picture and darkens it: `saturation` 1 keeps the colours, 0
// leaves greys; `brightness` scales every channel. Alpha stays.
void Calm(const Surface& s, double brightness, double saturation);
// Sets every pixel from a function of its centre that gives its colour and opacity (0..1).
using ShadeFn = std::function<void(double x, double y, Rgb& colour, double& alpha)>;
void ShadePixels(const Surface& s, const ShadeFn& at);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn);

// Text through the installed fonts; the extents give the width for centring.
void Text(cairo_t* cr, const std::string& utf8, const char* family, bool bold, double size, double x, double y);
double TextWidth(cairo_t* cr, const std::string& utf8, const char* family, bool bold, double size);

void WritePng(const Surface& s, const std::string& path);
std::vector<unsigned char> PngBytes(const Surface& s);

}  // namespace assetgen
