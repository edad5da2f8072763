#include "RotationCache.h"

#include <algorithm>
#include <cmath>

#include "Sampler.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kCachedScales[] = {1.0, 0.5, 1.5, 2.0};
constexpr int kLargestCachedSide = 160;
constexpr int kSmallSide = 40;  // up to this size 64 steps keep the edges within a pixel
constexpr size_t kBudgetBytes = size_t(160) << 20;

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
    return ScaleIndex(scale) >= 0 && std::max(picture.width, picture.height) * scale <= kLargestCachedSide;
}

int RotationCache::Steps(const Picture& picture, double scale) {
    return std::max(picture.width, picture.height) * scale <= kSmallSide ? 64 : 128;
}

const Sprite& RotationCache::Get(const Request& r) {
    int steps = Steps(*r.picture, r.scale);
    Turns& turns = sets[Key(r, ScaleIndex(r.scale))];
    if (turns.steps.empty()) turns.steps.resize(steps);
    double turnsDone = r.angle / kTwoPi;
    long step = std::lround((turnsDone - std::floor(turnsDone)) * steps) % steps;
    std::unique_ptr<Sprite>& slot = turns.steps[step];
    if (!slot) {
        if (bytes > kBudgetBytes) {
            Clear();
            return Get(r);
        }
        slot = std::make_unique<Sprite>(
            TurnedSprite(*r.picture, r.scale, step * kTwoPi / steps, r.transparent, r.flipX, r.flipY, r.bilinear));
        bytes += slot->Bytes();
    }
    return *slot;
}

void RotationCache::Clear() {
    sets.clear();
    bytes = 0;
}

Sprite TurnedSprite(const Picture& picture, double scale, double angle, bool transparent, bool flipX, bool flipY,
                    bool bilinear) {
    double w = picture.width, h = picture.height;
    double diagonal = std::sqrt(w * w + h * h) * scale;
    int scaledW = static_cast<int>(std::lround(w * scale)), scaledH = static_cast<int>(std::lround(h * scale));
    int pad = static_cast<int>(std::ceil((diagonal - std::min(scaledW, scaledH)) / 2.0)) + 1;
    Picture canvas;
    canvas.width = scaledW + 2 * pad;
    canvas.height = scaledH + 2 * pad;
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, 0);
    double cosA = std::cos(angle), sinA = std::sin(angle);
    uint32_t opaque = transparent ? 0u : 0xFF000000u;
    for (int y = 0; y < canvas.height; ++y) {
        double dy = y + 0.5 - canvas.height / 2.0;
        for (int x = 0; x < canvas.width; ++x) {
            double dx = x + 0.5 - canvas.width / 2.0;
            // Turning clockwise on screen (y down) by `angle`: undo it to find the source.
            double u = (cosA * dx + sinA * dy) / scale + w / 2.0;
            double v = (-sinA * dx + cosA * dy) / scale + h / 2.0;
            if (u < 0.0 || v < 0.0 || u >= w || v >= h) continue;
            if (flipX) u = w - u;
            if (flipY) v = h - v;
            canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = Sample(picture, u, v, bilinear) | opaque;
        }
    }
    return MakeSprite(canvas, false);
}
