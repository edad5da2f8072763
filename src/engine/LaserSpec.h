#pragma once

#include <cstdint>

// The fields an attack writes when it places a laser, in the order of the Laser record:
//   boss.PlaceLaser({.halfWidth = 1.0f, .angle = a, .length = 300.0f, .rootX = x, .rootY = y});
struct LaserSpec {
    int32_t imageSet = 0;
    int32_t colour = 0;
    float halfWidth = 0.0f;
    float angle = 0.0f;
    float length = 0.0f;
    float hitScale = 0.0f;
    float rootX = 0.0f;
    float rootY = 0.0f;
};
