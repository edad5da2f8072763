#include "PreparedQuads.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDeltaSteps = 64.0;

// An affine map taking the screen triangle p[0..2] to the picture points t[0..2]; false
// when the triangle has no area.
bool TriangleMap(const Point* p, const Point* t, Affine& out) {
    double p1x = p[1].x - p[0].x, p1y = p[1].y - p[0].y, p2x = p[2].x - p[0].x, p2y = p[2].y - p[0].y;
    double det = p1x * p2y - p2x * p1y;
    if (std::fabs(det) < 1e-9) return false;
    double t1u = t[1].x - t[0].x, t1v = t[1].y - t[0].y, t2u = t[2].x - t[0].x, t2v = t[2].y - t[0].y;
    // (u, v) = T P^-1 (X - p0) + t0, with P = [p1 - p0, p2 - p0] and T likewise.
    double i00 = p2y / det, i01 = -p2x / det, i10 = -p1y / det, i11 = p1x / det;
    out.a = t1u * i00 + t2u * i10;
    out.b = t1u * i01 + t2u * i11;
    out.d = t1v * i00 + t2v * i10;
    out.e = t1v * i01 + t2v * i11;
    out.c = t[0].x - out.a * p[0].x - out.b * p[0].y;
    out.f = t[0].y - out.d * p[0].x - out.e * p[0].y;
    return true;
}

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

double Area(const Point* c) {
    double twice = 0;
    for (int i = 0; i < 4; ++i) twice += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    return std::fabs(twice) / 2;
}

}  // namespace

// Top-left/top-right/bottom-right and top-left/bottom-right/bottom-left, each mapped linearly,
// like the game's original kit drew them.
void PreparedQuads::Triangles(const Point* c, const Picture& picture, Point screen[2][3], Affine maps[2],
                              bool valid[2]) {
    double w = picture.width, h = picture.height;
    const Point corners[2][3] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
    const Point inPicture[2][3] = {{{0, 0}, {w, 0}, {w, h}}, {{0, 0}, {w, h}, {0, h}}};
    for (int i = 0; i < 2; ++i) {
        std::copy(corners[i], corners[i] + 3, screen[i]);
        valid[i] = TriangleMap(screen[i], inPicture[i], maps[i]);
    }
}

PreparedQuads::Placed PreparedQuads::Get(Canvas& canvas, int32_t handle, const Picture& picture, const Point* corners,
                                         bool transparent, bool bilinear) {
    Placed placed;
    Key key;
    key.handle = handle, key.transparent = transparent, key.bilinear = bilinear;
    for (int i = 1; i < 4; ++i) {
        double dx = (corners[i].x - corners[0].x) * kDeltaSteps, dy = (corners[i].y - corners[0].y) * kDeltaSteps;
        if (!(std::fabs(dx) < 1e8 && std::fabs(dy) < 1e8)) return placed;  // also NaN
        key.delta[2 * i - 2] = static_cast<int32_t>(std::lround(dx));
        key.delta[2 * i - 1] = static_cast<int32_t>(std::lround(dy));
    }
    if (!std::isfinite(corners[0].x) || !std::isfinite(corners[0].y) || std::fabs(corners[0].x) > 1e6 ||
        std::fabs(corners[0].y) > 1e6)
        return placed;
    Collect(canvas);
    Entry* entry = nullptr;
    for (Entry& e : entries)
        if (e.key == key) entry = &e;
    if (!entry) {
        bool seen = std::find(std::begin(recent), std::end(recent), key) != std::end(recent);
        if (seen && !working && Area(corners) >= kSmallestArea) {
            Start(canvas, key, picture);
        } else {
            recent[nextRecent] = key;
            nextRecent = (nextRecent + 1) % kRecent;
        }
        return placed;
    }
    if (!entry->ready) return placed;
    entry->lastUse = ++uses;
    placed.sprite = &entry->sprite;
    placed.x = Round(corners[0].x) - entry->originX;
    placed.y = Round(corners[0].y) - entry->originY;
    return placed;
}

void PreparedQuads::Start(Canvas& canvas, const Key& key, const Picture& picture) {
    Point corners[4];
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 1; i < 4; ++i) {
        corners[i] = Point{key.delta[2 * i - 2] / kDeltaSteps, key.delta[2 * i - 1] / kDeltaSteps};
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    int originX = 1 - static_cast<int>(std::floor(minX)), originY = 1 - static_cast<int>(std::floor(minY));
    int width = static_cast<int>(std::ceil(maxX)) + originX + 1,
        height = static_cast<int>(std::ceil(maxY)) + originY + 1;
    size_t need = static_cast<size_t>(width) * height * 4;
    if (width > 65535 || height > 16384 || need > kBudgetBytes) return;
    for (Point& p : corners) p.x += originX, p.y += originY;
    // Room: the least recently used shapes go, once the queued drawing no longer needs them.
    while (!entries.empty() && (entries.size() >= kEntries || bytes + need > kBudgetBytes)) {
        auto oldest = std::min_element(entries.begin(), entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        canvas.Forget();
        bytes -= oldest->sprite.Bytes();
        entries.erase(oldest);
    }
    if (entries.capacity() < kEntries) entries.reserve(kEntries);
    Entry& e = entries.emplace_back();
    e.key = key;
    e.originX = originX, e.originY = originY;
    e.lastUse = ++uses;
    work.key = key;
    work.picture = &picture;
    work.width = width, work.height = height;
    work.laidOut = false;
    work.next = work.bottom = 0;
    Triangles(corners, picture, work.screen, work.maps, work.valid);
    working = true;
    canvas.RunInBackground(Sample, &work);
}

// A finished sprite goes to its shape, if that is still wanted.
void PreparedQuads::Collect(Canvas& canvas) {
    if (!working || !canvas.BackgroundFinished()) return;
    if (work.next < work.bottom) {  // the next part of its rows
        canvas.RunInBackground(Sample, &work);
        return;
    }
    working = false;
    for (Entry& e : entries) {
        if (!(e.key == work.key)) continue;
        e.sprite = std::move(work.result);
        e.ready = true;
        bytes += e.sprite.Bytes();
    }
    work.result = Sprite();
}

void PreparedQuads::WaitForWork(Canvas& canvas) {
    while (working) {
        canvas.WaitForBackground();
        Collect(canvas);
    }
}

// On a helper thread. The rows' spans are known from the corners before anything is sampled,
// so the sprite is laid out first and its rows are then sampled in place.
void PreparedQuads::LayOut(Work& w) {
    const int width = w.width, height = w.height;
    w.first.assign(static_cast<size_t>(height), -1);
    w.end.assign(static_cast<size_t>(height), -1);
    std::vector<int>&first = w.first, &end = w.end;
    int top = height, bottom = 0, left = width, right = 0;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < 2; ++i) {
            int a = 0, b = 0;
            if (!w.valid[i] || !Canvas::PolygonSpan(w.screen[i], 3, y, width, a, b)) continue;
            first[y] = first[y] < 0 ? a : std::min(first[y], a);
            end[y] = std::max(end[y], b);
        }
        if (first[y] < 0) continue;
        end[y] = first[y] + (end[y] - first[y] + 3) / 4 * 4;  // whole groups of four, as SpriteBuilder
        top = std::min(top, y), bottom = y + 1;
        left = std::min(left, first[y]), right = std::max(right, end[y]);
    }
    Sprite& sprite = w.result;
    sprite = Sprite();
    sprite.fullWidth = width, sprite.fullHeight = height;
    w.top = w.next = top, w.bottom = bottom;
    if (top >= bottom) return;
    sprite.offsetX = left, sprite.offsetY = top;
    sprite.width = right - left, sprite.height = bottom - top;
    w.starts.assign(static_cast<size_t>(height), 0);
    size_t total = 0;
    for (int y = top; y < bottom; ++y) {
        w.starts[y] = static_cast<uint32_t>(total);
        if (first[y] >= 0) total += static_cast<size_t>(end[y] - first[y]);
    }
    // Room for every row, but only the row table is written now: each later turn clears the
    // rows it samples. Here a new page costs microseconds on first touch, and the beam's four
    // megabytes touched at once took a frame's ten milliseconds.
    const size_t table = 2 * static_cast<size_t>(sprite.height);
    sprite.storage.reserve(table + total);
    sprite.storage.assign(table, 0u);
    w.total = total;
    for (int y = top; y < bottom; ++y) {
        uint32_t begin = first[y] < 0 ? 0 : static_cast<uint32_t>(first[y] - left);
        uint32_t stop = first[y] < 0 ? 0 : static_cast<uint32_t>(end[y] - left);
        sprite.storage[2 * (y - top)] = begin | (stop << 16);
        sprite.storage[2 * (y - top) + 1] = w.starts[y];
    }
    sprite.block = sprite.storage.data();
}

// The layout, or the next rows up to about kPixelsAFrame pixels: the beam's whole shape at
// once charged a single frame ten times an ordinary one's drawing.
void PreparedQuads::Sample(int, void* context) {
    Work& w = *static_cast<Work*>(context);
    if (!w.laidOut) {
        LayOut(w);
        w.laidOut = true;
        return;
    }
    const int from = w.next;
    int to = from;
    for (size_t pixels = 0; to < w.bottom && pixels < kPixelsAFrame; ++to)
        if (w.first[to] >= 0) pixels += static_cast<size_t>(w.end[to] - w.first[to]);
    std::vector<uint32_t>& storage = w.result.storage;
    const size_t table = 2 * static_cast<size_t>(w.result.height);
    storage.resize(table + (to < w.bottom ? w.starts[to] : w.total), 0u);  // within the room: no move
    uint32_t* pixels = storage.data() + table;
    for (int y = from; y < to; ++y) {
        if (w.first[y] < 0) continue;
        uint32_t* row = pixels + w.starts[y] - w.first[y];  // indexed by column
        for (int i = 0; i < 2; ++i)
            if (w.valid[i])
                Canvas::SampleInto(w.screen[i], 3, *w.picture, w.maps[i], w.key.transparent, w.key.bilinear, row,
                                   w.width, y);
    }
    w.next = to;
}

void PreparedQuads::Clear(Canvas& canvas) {
    canvas.WaitForBackground();
    working = false;
    work.result = Sprite();
    entries.clear();
    bytes = 0;
    // Handles are given out afresh after a restart: a shape seen before it is a new one.
    std::fill(std::begin(recent), std::end(recent), Key{});
    nextRecent = 0;
}
