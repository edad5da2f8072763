/*
 * Reads back the PNG files an Output has listed, arranges them in rows on a sheet of fixed width
 * and writes the result as one PNG. The first pass loads and measures, the second assigns
 * positions, and the third draws. The sheet's height is known only after the second pass, so its
 * surface is created between the last two. Each loaded cairo surface stays in its Placed entry
 * until the third pass has drawn it and destroys it.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen {

namespace {

constexpr int kSheetWidth = 2600;
constexpr int kGap = 14;
constexpr int kLabel = 18;

// Copying a Placed copies the raw picture pointer without taking a cairo reference, so the picture
// must be destroyed once, through the copy kept in the list.
struct Placed {
    std::string label;
    cairo_surface_t* picture = nullptr;
    double scale = 1;
    bool twoGrounds = false;
    int w = 0, h = 0;
    int x = 0, y = 0;
};

bool Wanted(const std::string& path, const std::vector<std::string>& prefixes) {
    if (prefixes.empty()) return true;
    for (const auto& p : prefixes)
        if (path.rfind(p, 0) == 0) return true;
    return false;
}

// Colour a fills the whole area and b adds 8-pixel squares, with odd rows shifted by 8. Squares
// are cut at the edges: with w = 20, row 0 has one at 0 and a 4-pixel-wide one at 16.
void Checker(cairo_t* cr, int x, int y, int w, int h, Rgb a, Rgb b) {
    SetColour(cr, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetColour(cr, b);
    for (int j = 0; j < h; j += 8)
        for (int i = ((j / 8) % 2) * 8; i < w; i += 16)
            cairo_rectangle(cr, x + i, y + j, std::min(8, w - i), std::min(8, h - j));
    cairo_fill(cr);
}

void DrawPicture(cairo_t* cr, const Placed& p, int x, int y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, p.picture, 0, 0);
    // Nearest sampling keeps the pixels of an enlarged picture hard-edged; smoothing is used at
    // actual size or smaller.
    cairo_pattern_set_filter(cairo_get_source(cr), p.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void MakeContactSheet(const Output& out, const std::string& path, const std::vector<std::string>& prefixes) {
    std::vector<Placed> items;
    for (const Written& w : out.pictures()) {
        if (!Wanted(w.path, prefixes)) continue;
        Placed p;
        p.label = w.path;
        p.picture = cairo_image_surface_create_from_png((out.dat() + "/" + w.path).c_str());
        p.scale = w.enlarge;
        p.twoGrounds = w.path.rfind("img/bullet/", 0) == 0 || w.path.rfind("img/char/", 0) == 0;
        int pw = static_cast<int>(std::ceil(cairo_image_surface_get_width(p.picture) * p.scale));
        int ph = static_cast<int>(std::ceil(cairo_image_surface_get_height(p.picture) * p.scale));
        // Room for two copies and a 6-pixel gap: a 32-pixel picture enlarged twice takes 64 * 2 +
        // 6 = 134. The drawing pass undoes this sum to get the width of one copy.
        p.w = p.twoGrounds ? pw * 2 + 6 : pw;
        p.h = ph;
        items.push_back(p);
    }
    // Shelf packing, in the order the pictures were written.
    int x = kGap, y = kGap, shelf = 0;
    for (Placed& p : items) {
        int needW = std::max(p.w, 200);
        // The x > kGap test keeps a picture wider than the sheet on the current row if it is the
        // first there, instead of leaving an empty row above it.
        if (x + needW + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kLabel + kGap;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += needW + kGap;
        shelf = std::max(shelf, p.h);
    }
    int height = y + shelf + kLabel + kGap;
    Surface sheet(kSheetWidth, height);
    Pen cr(sheet);
    SetColour(cr, Hex(0x202024));
    cairo_paint(cr);
    for (const Placed& p : items) {
        int pw = p.twoGrounds ? (p.w - 6) / 2 : p.w;
        Checker(cr, p.x, p.y, pw, p.h, Hex(0x101018), Hex(0x1c1c26));
        DrawPicture(cr, p, p.x, p.y);
        if (p.twoGrounds) {
            Checker(cr, p.x + pw + 6, p.y, pw, p.h, Hex(0xe8e4dc), Hex(0xd4d0c8));
            DrawPicture(cr, p, p.x + pw + 6, p.y);
        }
        SetColour(cr, Hex(0xc8c8d0));
        Text(cr, p.label, "DejaVu Sans", false, 13, p.x, p.y + p.h + 14);
        cairo_fill(cr);
        cairo_surface_destroy(p.picture);
    }
    WritePng(sheet, path);
}

}  // namespace assetgen
