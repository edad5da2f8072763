#pragma once

#include <cstdint>

struct LaserPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One straight beam from a root point. The attacks write the shape; the laser step turns it
// into drawn and hit corners and drives the sweep.
struct Laser {
    int32_t state = 0;  // 0 free, 1 live (drawn, hurts); any value above 0 is updated
    int32_t age = 0;
    int32_t imageSet = 0;  // 0..2: body sheet row 20 + imageSet, root sheet row 23 + imageSet
    int32_t colour = 0;    // cell of those sheets, 0..1
    float halfWidth = 0.0f;
    float angle = 0.0f;
    float length = 0.0f;
    float hitScale = 0.0f;  // 0..1; hurts only above 0
    float rootX = 0.0f;
    float rootY = 0.0f;
    LaserPoint drawCorners[4] = {};
    LaserPoint hitCorners[4] = {};
    float sweepFrames = 0.0f;  // while not 0, angle is driven from startAngle
    float startAngle = 0.0f;
    float sweepAngle = 0.0f;
};
