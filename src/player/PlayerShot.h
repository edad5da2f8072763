#pragma once

#include <cstdint>

// One of the player's bullets. The boss driver reads the same records to let shots hit its
// familiars, so the field order is part of the contract.
struct PlayerShot {
    int32_t active = 0;  // > 0 while flying; 0 = free slot
    int32_t damage = 0;
    int32_t age = 0;   // frames since firing
    int32_t look = 0;  // index into the player's shot pictures: 0 main, 1 satellite
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;  // radians; -pi/2 is straight up
    float speed = 0.0f;  // pixels per frame
};
