// The back buffer and everything that draws into it. One software path for every drawing
// operation, so that blend modes, clipping and order behave the same for pictures, shapes
// and text, and a frame needs no renderer flushes.
//
// Draws are queued, not done at once: Finish (or any reading of the pixels) runs the queue in
// bands of rows, on the game's thread and the helpers together. Each band draws every queued
// operation that reaches it, in order, so each pixel sees the same operations in the same
// order as when one thread draws the whole screen: the pixels are the same.
#pragma once

#include <cstdint>
#include <vector>

#include "BandWorkers.h"
#include "Picture.h"

struct SDL_Surface;

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

// Screen pixel centre (X, Y) -> picture position: u = a X + b Y + c, v = d X + e Y + f.
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0;
    double d = 0.0, e = 1.0, f = 0.0;
    bool operator==(const Affine&) const = default;
};

class Canvas {
public:
    bool Create(int width, int height);
    void Destroy();
    // Both finish the queued drawing first.
    SDL_Surface* Surface();
    uint32_t PixelAt(int x, int y);  // 0xRRGGBB
    int Width() const { return width; }
    int Height() const { return height; }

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

    // The sprite's uncropped top-left corner at (x, y). The sprite must stay as it is until
    // the drawing is finished.
    void DrawSprite(const Sprite& sprite, int x, int y);
    // Fills the pixels whose centres lie in the convex polygon (at most four corners) with the
    // picture mapped by `toPicture`; `transparent` honours the picture's alpha.
    void MapPolygon(const Point* corners, int count, const Picture& picture, const Affine& toPicture, bool transparent);
    // The columns [first, end) of row `y` that the polygon covers within [0, width); false for
    // none.
    // The two triangles of a stretched picture, drawn as MapPolygon draws the first and then
    // the second, where they meet in a row as one run.
    void MapTrianglePair(const Point corners[2][3], const Affine maps[2], const Picture& picture, bool transparent);
    static bool PolygonSpan(const Point* corners, int count, int y, int width, int& first, int& end);
    // A job for a helper while the game goes on (see BandWorkers).
    void RunInBackground(BandWorkers::Job job, void* context) { workers.RunInBackground(job, context); }
    bool BackgroundFinished() const { return workers.BackgroundFinished(); }
    void WaitForBackground() { workers.WaitForBackground(); }
    // Stores the samples of MapPolygon in row `y`, alpha and all, into `row`, `width` wide.
    static void SampleInto(const Point* corners, int count, const Picture& picture, const Affine& toPicture,
                           bool transparent, bool bilinear, uint32_t* row, int width, int y);
    void FillPolygon(const Point* corners, int count, uint32_t rgb);
    void FillRect(int x1, int y1, int x2, int y2, uint32_t rgb);  // x2, y2 exclusive
    void Line(int x1, int y1, int x2, int y2, uint32_t rgb);      // the end point is not drawn

    // Runs every queued draw. A frame whose queue, from its clearing on, is the one that made
    // the pixels already there is not drawn again: a still screen costs nothing.
    void Finish();
    // Sprites or pictures the queue may refer to are about to go: finish, and stop trusting
    // the remembered frame.
    void Forget();
    // Puts in pixels kept aside (a frame held while a menu is drawn over it), of the buffer's
    // own size and format.
    void Replace(const SDL_Surface* from);
    // Counts every change of the pixels, so that presenting can skip a frame already shown.
    uint64_t Version() const { return version; }

    // One thread, one band, every frame drawn: the plain way, to compare with.
    void SetSerial(bool on);
    // Exactly this many helpers (for tests on machines of any size).
    void UseHelpers(int count);
    // Eight pixels at a time where the processor can (the default), or four; returns the
    // setting before. For tests: both must give the same pixels.
    bool UseWideRows(bool on);
    int LastBandCount() const { return bandCount; }
    int64_t HelperCpuNanoseconds() const { return workers.CpuNanoseconds(); }
    int HelperThreads() const { return workers.Helpers(); }

    enum class Kind : uint8_t { Clear, Sprite, Polygon, Pair, Fill, Line };  // Pair: two shapes in a row
    struct Command {
        Kind kind = Kind::Clear;
        uint8_t mode = 0;
        uint8_t strength = 255;
        bool flag = false;  // bilinear for pictures
        int16_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
        int16_t rowFirst = 0, rowEnd = 0;  // the rows it may change
        int32_t x = 0, y = 0;              // sprite's cropped corner, line start
        int32_t x2 = 0, y2 = 0;            // sprite's cropped size, line end
        uint32_t value = 0;                // colour, or the index of the shape
        const uint32_t* block = nullptr;   // the sprite's (see Sprite)
        bool operator==(const Command&) const = default;
    };
    struct Shape {
        Point corners[4];
        int count = 0;
        bool transparent = false;
        const Picture* picture = nullptr;
        Affine toPicture;
        bool operator==(const Shape&) const = default;
    };

private:
    static constexpr size_t kMaxCommands = 1 << 15;
    static constexpr size_t kMaxShapes = 1 << 12;
    static constexpr size_t kMaxRemembered = 512;  // a still screen has a few dozen draws
    static constexpr int kBands = 8;

    Command& Queue(Kind kind, int rowFirst, int rowEnd);
    void MakeRoom(int shapesNeeded);
    int Shape(const Point* corners, int count);
    void Execute(const Command& c, int bandY1, int bandY2);
    void ExecuteBand(int band);
    static void BandJob(int band, void* self);
    void SplitIntoBands();
    static int64_t BoxWidth(const struct Shape& shape, const Command& c);
    bool SameAsShown() const;
    void Remember();
    uint32_t* Row(int y) const;

    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
    int mode = 0;
    int strength = 255;  // the opacity or additive strength of the blend mode, 0..255
    bool bilinear = false;

    std::vector<Command> commands;
    std::vector<struct Shape> shapes;
    // The queue that made the pixels now in the buffer, from its clearing on.
    std::vector<Command> shownCommands;
    std::vector<struct Shape> shownShapes;
    bool shownValid = false;
    uint64_t version = 0;
    bool serial = false;
    int bandCount = 1;
    int bandEdges[kBands + 1] = {};
    std::vector<uint32_t> bandCommands[kBands];  // each band's commands, in order
    std::vector<int64_t> rowWork;
    BandWorkers workers;
};
