#pragma once

#include <cstdint>

// An attendant of the boss. state 10 or more: alive (shot at, hurts on touch); state % 10
// picks the drawing: 1 opaque, 2 additive at 100; state 1 is scenery only.
struct Familiar {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;  // drawn turned by angle + pi/2
    float radius = 0.0f;
    int32_t state = 0;
    int32_t image = 0;  // 0..4 into the familiar pictures
    int32_t hp = 0;
    int32_t damageTaken = 0;  // shot damage received this frame
};
