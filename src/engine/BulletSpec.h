#pragma once

#include <cstdint>

#include "engine/BulletState.h"

// The fields an attack writes when it spawns a bullet, with the values most bullets share;
// written with designated initialisers in this order:
//   boss.SpawnBullet({.x = x, .y = y, .angle = a, .speed = 3.0f, .kind = 3, .colour = 2});
struct BulletSpec {
    BulletState state = BulletState::Active;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float angle = 0.0f;
    float speed = 0.0f;
    int32_t kind = 0;
    int32_t colour = 0;
    int32_t graceFrames = 0;
    int32_t tag = 0;
};
