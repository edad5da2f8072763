// Large stretched pictures whose shape comes back frame after frame, such as the bomb beam
// that follows the ship: the second time a shape is drawn, a helper thread starts sampling it
// into a sprite while the game sleeps between frames, a part of its rows a frame (the beam's
// whole shape costs about ten frames' worth of drawing), and once that is done the shape is
// blitted; until then it is drawn directly. A shape is the picture, its sampling and
// transparency and its corners relative to the first one (to 1/64 pixel); the sprite is drawn
// at the first corner rounded to a whole pixel, as the turned bullets are.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "Picture.h"

class PreparedQuads {
public:
    // Shapes smaller than this many pixels are sampled straight onto the screen.
    static constexpr double kSmallestArea = 20000.0;

    struct Placed {
        const Sprite* sprite = nullptr;  // null: draw it directly
        int x = 0, y = 0;                // where the sprite's uncropped corner goes
    };
    // `corners`: top-left, top-right, bottom-right, bottom-left of the picture on the screen.
    // Making room for a new sprite drops an old one, which the canvas is told of first.
    Placed Get(Canvas& canvas, int32_t handle, const Picture& picture, const Point* corners, bool transparent,
               bool bilinear);
    // Finishes a sprite being prepared, which the next Get of its shape then uses.
    void WaitForWork(Canvas& canvas);
    void Clear(Canvas& canvas);
    size_t Bytes() const { return bytes; }

    // The two triangles of a stretched picture, as drawn straight onto the screen.
    static void Triangles(const Point* corners, const Picture& picture, Point screen[2][3], Affine maps[2],
                          bool valid[2]);

private:
    static constexpr int kEntries = 8;
    static constexpr int kRecent = 16;
    static constexpr size_t kBudgetBytes = size_t(48) << 20;
    static constexpr size_t kPixelsAFrame = size_t(1) << 16;  // about a millisecond of sampling

    struct Key {
        int32_t handle = -1;
        bool transparent = false;
        bool bilinear = false;
        int32_t delta[6] = {};  // corners 2..4 minus corner 1, in 1/64 pixels
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Sprite sprite;
        int originX = 0, originY = 0;  // where corner 1 lies in the sprite
        uint64_t lastUse = 0;
        bool ready = false;
    };
    // The one shape being sampled on a helper; only the helper touches it until it is done.
    struct Work {
        Key key;
        const Picture* picture = nullptr;
        Point screen[2][3];
        Affine maps[2];
        bool valid[2] = {};
        int width = 0, height = 0;
        Sprite result;
        // Laid out by the first turn, sampled from row `next` on by the later ones.
        bool laidOut = false;
        int top = 0, bottom = 0, next = 0;
        size_t total = 0;  // pixels of all rows
        std::vector<int> first, end;
        std::vector<uint32_t> starts;
    };
    void Start(Canvas& canvas, const Key& key, const Picture& picture);
    void Collect(Canvas& canvas);
    static void Sample(int, void* work);  // one turn of the work
    static void LayOut(Work& w);

    std::vector<Entry> entries;
    Work work;
    bool working = false;
    Key recent[kRecent];
    int nextRecent = 0;
    uint64_t uses = 0;
    size_t bytes = 0;
};
