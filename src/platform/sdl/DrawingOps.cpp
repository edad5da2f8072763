// Pictures, shapes and text: the drawing operations of platform.h over the Canvas.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include "Backend.h"

namespace {

// Halves go up on both sides of zero, 2.5 to 3 and -1.5 to -1, so a picture moving by whole pixels
// keeps even steps across the screen's edge; a cast alone would round towards zero.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Big pictures, unusual scales: sampled straight onto the screen.
void DrawTurnedDirect(Canvas& canvas, const Picture& picture, double cx, double cy, double scale, double angle,
                      bool transparent, bool flipX, bool flipY) {
    double w = picture.width, h = picture.height, cosA = std::cos(angle), sinA = std::sin(angle);
    const double corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    Point polygon[4];
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0] * scale, y = corners[i][1] * scale;
        polygon[i] = Point{cx + cosA * x - sinA * y, cy + sinA * x + cosA * y};
    }
    // The inverse of the turn above: from a screen point back to a picture point, with (cx, cy)
    // landing on the picture's centre. With no turn, scale 2, width 10 and cx 100, a is 0.5 and c
    // is 5 - 50 = -45, so screen x 110 reads picture x 10, the right edge.
    Affine m;
    m.a = cosA / scale, m.b = sinA / scale, m.c = w / 2 - (cosA * cx + sinA * cy) / scale;
    m.d = -sinA / scale, m.e = cosA / scale, m.f = h / 2 - (-sinA * cx + cosA * cy) / scale;
    // A flip changes only where the pixels are read, u becoming w - u; the outline on the screen
    // stays the same.
    if (flipX) m.a = -m.a, m.b = -m.b, m.c = w - m.c;
    if (flipY) m.d = -m.d, m.e = -m.e, m.f = h - m.f;
    canvas.MapPolygon(polygon, 4, picture, m, transparent);
}

void DrawText(int x, int y, const char* sjisText, Colour colour, int32_t font, std::optional<Colour> edge) {
    SdlBackend& s = Sdl();
    // Draw may move these, so the tap hears where the sprite really went, and hears nothing when
    // Draw returns none.
    int drawnX = x, drawnY = y;
    const Sprite* drawn = s.text.Draw(s.canvas, x, y, sjisText, colour, font, edge, &drawnX, &drawnY);
    if (s.tap && drawn) s.tap->Text(drawnX, drawnY, *drawn);
}

}  // namespace

// --- pictures ---------------------------------------------------------------------------
Colour MakeColor(int r, int g, int b) {
    // Only the low eight bits of each part count, so 256 becomes 0 and -1 becomes 255.
    // MakeColor(255, 128, 0) gives 0xFF8000.
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) | static_cast<Colour>(b & 255);
}

int32_t LoadImageFile(const char* path, int) { return Sdl().images.Load(path); }

int LoadImageCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                   int32_t* handlesOut, int) {
    return Sdl().images.LoadCells(path, total, columns, rows, cellWidth, cellHeight, handlesOut) ? 0 : -1;
}

namespace {
void BlitAt(int x, int y, int32_t image, int transparent) {
    SdlBackend& s = Sdl();
    // Find gives null for an unknown handle or a picture that failed to decode, and then nothing
    // is drawn.
    if (ImageStore::Entry* e = s.images.Find(image))
        s.canvas.DrawSprite(s.images.Blit(*e, transparent != 0, false), x, y);
}
}  // namespace

void DrawImageAt(int x, int y, int32_t image, int transparent) {
    if (DrawTap* tap = Sdl().tap)
        tap->Picture(image, static_cast<float>(x), static_cast<float>(y), 1.0, 0.0, false, transparent != 0, false,
                     false);
    BlitAt(x, y, image, transparent);
}

void DrawImageAtF(float x, float y, int32_t image, int transparent) {
    // The tap gets the position before rounding, the canvas the whole pixel.
    if (DrawTap* tap = Sdl().tap) tap->Picture(image, x, y, 1.0, 0.0, false, transparent != 0, false, false);
    BlitAt(Round(x), Round(y), image, transparent);
}

void DrawImageMirroredF(float x, float y, int32_t image, int transparent) {
    SdlBackend& s = Sdl();
    if (s.tap) s.tap->Picture(image, x, y, 1.0, 0.0, false, transparent != 0, true, false);
    if (ImageStore::Entry* e = s.images.Find(image))
        s.canvas.DrawSprite(s.images.Blit(*e, transparent != 0, true), Round(x), Round(y));
}

void DrawImageRotatedF(float cx, float cy, double scale, double angle, int32_t image, int transparent, int flipX,
                       int flipY) {
    SdlBackend& s = Sdl();
    if (s.tap) s.tap->Picture(image, cx, cy, scale, angle, true, transparent != 0, flipX != 0, flipY != 0);
    ImageStore::Entry* e = s.images.Find(image);
    // Written as a negation so that a scale that is not a number is turned away too, along with
    // zero and negative ones. The tap has already been told of the call by now.
    if (!e || !(scale > 0.0) || !std::isfinite(angle)) return;
    const Picture& picture = e->picture;
    if (scale == 1.0 && angle == 0.0 && !flipX && !flipY) {
        // Exactly the picture: a plain blit, also for the big still pictures.
        s.canvas.DrawSprite(s.images.Blit(*e, transparent != 0, false), Round(cx - picture.width / 2.0),
                            Round(cy - picture.height / 2.0));
    } else if (RotationCache::Cacheable(picture, scale)) {
        // Checked before Get, never after: the sprite reference that Get returns must stay valid
        // until it is drawn. The canvas forgets first, then the cached copies go.
        if (s.rotations.OverBudget()) {
            s.canvas.Forget();
            s.rotations.Clear();
        }
        RotationCache::Request r;
        r.handle = image, r.picture = &picture, r.scale = scale, r.angle = angle;
        r.transparent = transparent != 0, r.flipX = flipX != 0, r.flipY = flipY != 0;
        // The copy is made apart from the canvas, so the filter in force at this draw has to
        // travel with the request.
        r.bilinear = s.canvas.Bilinear();
        const Sprite& sprite = s.rotations.Get(r);
        // Centred by the turned copy's full size, not the picture's: a full width of 21 at cx 100
        // starts at 89.5, rounded to 90.
        s.canvas.DrawSprite(sprite, Round(cx - sprite.fullWidth / 2.0), Round(cy - sprite.fullHeight / 2.0));
    } else {
        DrawTurnedDirect(s.canvas, picture, cx, cy, scale, angle, transparent != 0, flipX != 0, flipY != 0);
    }
}

void DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int32_t image,
                    int transparent) {
    SdlBackend& s = Sdl();
    ImageStore::Entry* e = s.images.Find(image);
    // Looked up before the tap is told, unlike the other picture calls, so a quad without a
    // picture is not reported.
    if (!e) return;
    const Point corners[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    if (s.tap) s.tap->Quad(image, corners, transparent != 0);
    // A prepared sprite is tried first unless plainDrawing is set. When there is none to be had,
    // the quad falls through to being mapped as two triangles below.
    if (!s.plainDrawing) {
        PreparedQuads::Placed p = s.quads.Get(s.canvas, image, e->picture, corners, transparent != 0,
                                              s.canvas.Bilinear());
        if (p.sprite) {
            s.canvas.DrawSprite(*p.sprite, p.x, p.y);
            return;
        }
    }
    Point screen[2][3];
    Affine maps[2];
    bool valid[2];
    PreparedQuads::Triangles(corners, e->picture, screen, maps, valid);
    // The pair goes to the canvas in one call only when both triangles have a usable map;
    // otherwise the loop draws whichever one has, or nothing.
    if (valid[0] && valid[1]) {
        s.canvas.MapTrianglePair(screen, maps, e->picture, transparent != 0);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (valid[i]) s.canvas.MapPolygon(screen[i], 3, e->picture, maps[i], transparent != 0);
}

// --- shapes -----------------------------------------------------------------------------
void DrawRectangle(int x1, int y1, int x2, int y2, Colour colour, int filled) {
    if (DrawTap* tap = Sdl().tap) tap->Rect(x1, y1, x2, y2, colour, filled != 0);
    Canvas& c = Sdl().canvas;
    // Ordered after the tap has seen the corners as the caller gave them; the outline arithmetic
    // below relies on x1 <= x2 and y1 <= y2.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (filled) {
        c.FillRect(x1, y1, x2, y2, colour);
        return;
    }
    // Four strips that share no corner pixel, so a blend mode does not count one twice. For (0, 0)
    // to (10, 5): row 0, row 4, then columns 0 and 9 over rows 1 to 3. The guards on the far sides
    // keep a rectangle one pixel high or wide from drawing the same strip again.
    c.FillRect(x1, y1, x2, std::min(y1 + 1, y2), colour);
    if (y2 - 1 > y1) c.FillRect(x1, y2 - 1, x2, y2, colour);
    c.FillRect(x1, y1 + 1, std::min(x1 + 1, x2), y2 - 1, colour);
    if (x2 - 1 > x1) c.FillRect(x2 - 1, y1 + 1, x2, y2 - 1, colour);
}

void DrawLineSegment(int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    if (DrawTap* tap = Sdl().tap) tap->Line(x1, y1, x2, y2, colour, thickness);
    Canvas& c = Sdl().canvas;
    if (thickness <= 1) {
        c.Line(x1, y1, x2, y2, colour);
        return;
    }
    double dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    // Without a direction there is no normal to widen along, and the division below would be by
    // zero.
    if (length == 0.0) return;
    // A band `thickness` wide centred on the line through the pixel centres.
    double nx = -dy / length * thickness / 2.0, ny = dx / length * thickness / 2.0;
    // From (0, 10) to (20, 10) at thickness 4, the normal is 2 pixels long and the band covers y
    // 8.5 to 12.5. Its ends stop at the two pixel centres, with no caps.
    double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const Point band[4] = {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    c.FillPolygon(band, 4, colour);
}

void SetBlendMode(int mode, int parameter) {
    if (DrawTap* tap = Sdl().tap) tap->Blend(mode, parameter);
    Sdl().canvas.SetBlend(mode, parameter);
}
void SetBilinear(int on) {
    if (DrawTap* tap = Sdl().tap) tap->Bilinear(on != 0);
    // The setting stays on the canvas for later draws: turned pictures and quads read it back when
    // they ask for their copies.
    Sdl().canvas.SetBilinear(on != 0);
}
void SetClipArea(int x1, int y1, int x2, int y2) {
    if (DrawTap* tap = Sdl().tap) tap->Clip(x1, y1, x2, y2);
    Sdl().canvas.SetClip(x1, y1, x2, y2);
}

// --- text -------------------------------------------------------------------------------
int32_t CreateTextFont(const char* sjisFace, int size, int thickness, int fontType, int, int edgeSize, int, int) {
    return Sdl().text.CreateFont(sjisFace, size, thickness, fontType, edgeSize);
}

void DrawTextWithFont(int x, int y, const char* sjisText, Colour colour, int32_t font, Colour edgeColour, int) {
    // Any handle up to and including the default font's draws nothing here; the default font has
    // its own call.
    if (font > TextRenderer::kDefaultFont) DrawText(x, y, sjisText, colour, font, edgeColour);
}

void DrawTextDefaultFont(int x, int y, const char* sjisText, Colour colour, Colour edgeColour) {
    DrawText(x, y, sjisText, colour, TextRenderer::kDefaultFont, edgeColour);
}

void DrawTextFormatted(int x, int y, Colour colour, int32_t font, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text longer than 1023 bytes is cut to fit, with the closing zero kept.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The 0 is a real edge colour, black as MakeColor packs it, and not the same as passing no
    // edge.
    if (font > TextRenderer::kDefaultFont) DrawText(x, y, text, colour, font, 0);
}

void DrawTextFormattedDefaultFont(int x, int y, Colour colour, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Counts (the seconds, the frame rate) have no edge colour to draw.
    DrawText(x, y, text, colour, TextRenderer::kDefaultFont, std::nullopt);
}

int TextWidthDefaultFont(const char* sjisText, int lengthInBytes, int) {
    return Sdl().text.Width(sjisText, lengthInBytes);
}

void PrintOnScreen(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // No position is passed on and the tap is not told.
    Sdl().text.Print(text);
}
