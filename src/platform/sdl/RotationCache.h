// Pre-turned copies of small pictures, so that thousands of turned bullets are plain blits.
// A copy is made on the first draw of its (picture, scale, flips, sampling, angle step) and
// kept until the cache outgrows its budget; then the owner, once nothing refers to the copies
// any more, drops everything and they are rebuilt on demand.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Picture.h"

class RotationCache {
public:
    struct Request {
        int32_t handle = -1;
        const Picture* picture = nullptr;
        double scale = 1.0;
        double angle = 0.0;
        bool transparent = true;
        bool flipX = false;
        bool flipY = false;
        bool bilinear = false;
    };

    // The scales that are cached; other scales are drawn directly.
    static int ScaleIndex(double scale);
    // Whether a picture of this size at this scale is small enough to cache.
    static bool Cacheable(const Picture& picture, double scale);
    // Angle steps per turn for a picture of this size at this scale.
    static int Steps(const Picture& picture, double scale);

    // The copy for the request's angle step; it stays valid until Clear.
    const Sprite& Get(const Request& request);
    bool OverBudget() const { return bytes > kBudgetBytes; }
    void Clear();
    size_t Bytes() const { return bytes; }

private:
    static constexpr size_t kBudgetBytes = size_t(160) << 20;
    static constexpr int kRecentSlots = 1024;

    struct Turns {
        std::vector<Sprite> steps;  // side by side, so the sprites' headers share cache lines
        std::vector<uint8_t> built;
    };
    Turns& Find(const Request& request);

    std::unordered_map<uint64_t, Turns> sets;
    // The sets used last, by a hash of their key: most draws find theirs here at once.
    struct Recent {
        uint64_t key = ~uint64_t(0);
        Turns* turns = nullptr;
    };
    Recent recent[kRecentSlots];
    size_t bytes = 0;
};

// Renders the picture turned and scaled into a new sprite whose uncropped rectangle is centred
// on the picture's centre.
Sprite TurnedSprite(const Picture& picture, double scale, double angle, bool transparent, bool flipX, bool flipY,
                    bool bilinear);
