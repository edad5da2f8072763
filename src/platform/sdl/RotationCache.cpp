#include "RotationCache.h"

#include <algorithm>
#include <cmath>

#include "Sampler.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kCachedScales[] = {1.0, 0.5, 1.5, 2.0};
// Pictures up to the area of a 160 x 160 one are turned ahead, long thin ones included
// (the 12 x 240 beams, which cost the most to sample on the fly); memory follows the area,
// as a copy keeps only its visible spans.
constexpr double kLargestCachedArea = 160.0 * 160.0;
constexpr int kLargestCachedSide = 320;
constexpr int kSmallSide = 40;    // up to this size 64 steps keep the edges within a pixel
constexpr int kMiddleSide = 160;  // 128 steps; beyond it, 512 keep the tips of a 240-px beam within one

uint64_t Key(const RotationCache::Request& r, int scaleIndex) {
    uint64_t flags = (r.transparent ? 1u : 0u) | (r.flipX ? 2u : 0u) | (r.flipY ? 4u : 0u) | (r.bilinear ? 8u : 0u);
    return (static_cast<uint64_t>(static_cast<uint32_t>(r.handle)) << 8) | (static_cast<uint64_t>(scaleIndex) << 4) |
           flags;
}

}  // namespace

int RotationCache::ScaleIndex(double scale) {
    for (int i = 0; i < 4; ++i)
        if (scale == kCachedScales[i]) return i;
    return -1;
}

bool RotationCache::Cacheable(const Picture& picture, double scale) {
    return ScaleIndex(scale) >= 0 && double(picture.width) * picture.height * scale * scale <= kLargestCachedArea &&
           std::max(picture.width, picture.height) * scale <= kLargestCachedSide;
}

int RotationCache::Steps(const Picture& picture, double scale) {
    double side = std::max(picture.width, picture.height) * scale;
    return side <= kSmallSide ? 64 : side <= kMiddleSide ? 128 : 512;
}

RotationCache::Turns& RotationCache::Find(const Request& r) {
    uint64_t key = Key(r, ScaleIndex(r.scale));
    Recent& slot = recent[(key ^ (key >> 11) ^ (key >> 23)) % kRecentSlots];
    if (slot.key == key) return *slot.turns;
    Turns& turns = sets[key];
    if (turns.steps.empty()) {
        int steps = Steps(*r.picture, r.scale);
        turns.steps.resize(static_cast<size_t>(steps));
        turns.built.assign(static_cast<size_t>(steps), 0);
    }
    slot.key = key;
    slot.turns = &turns;
    return turns;
}

const Sprite& RotationCache::Get(const Request& r) {
    Turns& turns = Find(r);
    const int steps = static_cast<int>(turns.steps.size());
    // The nearest step, half-way cases upward, as std::lround would give; floors without a
    // library call, this runs for every bullet drawn.
    double turnsDone = r.angle / kTwoPi;
    double whole = std::fabs(turnsDone) < 1e9 ? FastFloor(turnsDone) : std::floor(turnsDone);
    double position = (turnsDone - whole) * steps;
    int step = FastFloor(position);
    if (position - step >= 0.5) ++step;
    step %= steps;
    Sprite& sprite = turns.steps[step];
    if (!turns.built[step]) {
        sprite = TurnedSprite(*r.picture, r.scale, step * kTwoPi / steps, r.transparent, r.flipX, r.flipY, r.bilinear);
        turns.built[step] = 1;
        bytes += sprite.Bytes();
    }
    return sprite;
}

void RotationCache::Clear() {
    sets.clear();
    for (Recent& slot : recent) slot = Recent{};
    bytes = 0;
}

namespace {

// The pixels of a row whose centres map into [lo, hi): u = a X + k solved for X, widened by
// a pixel; the picture's own edges are settled exactly afterwards.
void NarrowTo(double a, double k, double lo, double hi, int& first, int& end) {
    if (a == 0.0) {
        if (!(k >= lo && k < hi)) end = first;
        return;
    }
    double x1 = (lo - k) / a - 0.5, x2 = (hi - k) / a - 0.5;
    if (x1 > x2) std::swap(x1, x2);
    double limit = end;
    first = std::max(first, static_cast<int>(std::clamp(std::floor(x1) - 1.0, 0.0, limit)));
    end = std::min(end, static_cast<int>(std::clamp(std::ceil(x2) + 2.0, 0.0, limit)));
}

}  // namespace

Sprite TurnedSprite(const Picture& picture, double scale, double angle, bool transparent, bool flipX, bool flipY,
                    bool bilinear) {
    double w = picture.width, h = picture.height;
    double diagonal = std::sqrt(w * w + h * h) * scale;
    int scaledW = static_cast<int>(std::lround(w * scale)), scaledH = static_cast<int>(std::lround(h * scale));
    int pad = static_cast<int>(std::ceil((diagonal - std::min(scaledW, scaledH)) / 2.0)) + 1;
    int width = scaledW + 2 * pad, height = scaledH + 2 * pad;
    SpriteBuilder sprite(width, height);
    double cosA = std::cos(angle), sinA = std::sin(angle);
    uint32_t opaque = transparent ? 0u : 0xFF000000u;
    // Turning clockwise on screen (y down) by `angle`: undo it to find the source.
    auto sourceU = [&](double dx, double dy) { return (cosA * dx + sinA * dy) / scale + w / 2.0; };
    auto sourceV = [&](double dx, double dy) { return (-sinA * dx + cosA * dy) / scale + h / 2.0; };
    auto inside = [&](int x, double dy) {
        double dx = x + 0.5 - width / 2.0, u = sourceU(dx, dy), v = sourceV(dx, dy);
        return !(u < 0.0 || v < 0.0 || u >= w || v >= h);
    };
    // Drawn with its alpha, only positions within a pixel of the visible part can read a
    // visible pixel, also when mixing four; in the unflipped picture's terms.
    double boxX1 = 0, boxX2 = w, boxY1 = 0, boxY2 = h;
    if (transparent) {
        boxX1 = std::max(0, picture.visibleX1 - 1), boxX2 = std::min(picture.width, picture.visibleX2 + 1);
        boxY1 = std::max(0, picture.visibleY1 - 1), boxY2 = std::min(picture.height, picture.visibleY2 + 1);
    }
    if (flipX) boxX1 = w - boxX1, boxX2 = w - boxX2, std::swap(boxX1, boxX2);
    if (flipY) boxY1 = h - boxY1, boxY2 = h - boxY2, std::swap(boxY1, boxY2);
    double half = bilinear ? 0.5 : 0.0;
    int32_t du = ToFixed((flipX ? -cosA : cosA) / scale), dv = ToFixed((flipY ? sinA : -sinA) / scale);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        double dy = y + 0.5 - height / 2.0;
        // Only the part of the row that lands on the picture's visible part: a thin picture
        // leaves most of its square empty.
        int first = 0, end = width;
        double x0 = -width / 2.0;
        NarrowTo(cosA / scale, sourceU(x0, dy), boxX1, boxX2, first, end);
        NarrowTo(-sinA / scale, sourceV(x0, dy), boxY1, boxY2, first, end);
        while (first < end && !inside(first, dy)) ++first;
        while (end > first && !inside(end - 1, dy)) --end;
        if (first >= end) continue;
        // Stepped from the row's first column whatever part is sampled, so that narrowing the
        // part cannot change a pixel.
        double u = sourceU(x0 + 0.5, dy), v = sourceV(x0 + 0.5, dy);
        if (flipX) u = w - u;
        if (flipY) v = h - v;
        int32_t fu = ToFixed(u - half) + first * du, fv = ToFixed(v - half) + first * dv;
        for (int x = first; x < end; ++x, fu += du, fv += dv) {
            uint32_t p;
            if (bilinear) {
                p = SampleBilinearFixed(picture, fu, fv);
            } else {
                int px = std::clamp(fu >> 16, 0, picture.width - 1), py = std::clamp(fv >> 16, 0, picture.height - 1);
                p = picture.At(px, py);
            }
            row[x] = p | opaque;
        }
        sprite.AddRow(y, first, end, row.data());
    }
    return sprite.Finish();
}
