// Pre-turned copies of small pictures, so that thousands of turned bullets are plain blits.
// A copy is made on the first draw of its (picture, scale, flips, sampling, angle step) and
// kept until the cache outgrows its budget, when everything is dropped and rebuilt on demand.
#pragma once

#include <cstdint>
#include <memory>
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

    const Sprite& Get(const Request& request);
    void Clear();
    size_t Bytes() const { return bytes; }

private:
    struct Turns {
        std::vector<std::unique_ptr<Sprite>> steps;
    };
    std::unordered_map<uint64_t, Turns> sets;
    size_t bytes = 0;
};

// Renders the picture turned and scaled into a new sprite whose uncropped rectangle is centred
// on the picture's centre.
Sprite TurnedSprite(const Picture& picture, double scale, double angle, bool transparent, bool flipX, bool flipY,
                    bool bilinear);
