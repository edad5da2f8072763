#pragma once

#include <cstdint>

// Lifetime of a bullet. Every state but Free moves; Faded ones are drawn at alpha 64 and
// never touch the player; Sturdy ones survive touching the player and the bomb.
enum class BulletState : int32_t { Free = 0, Active = 1, Faded = 2, Sturdy = 3, SturdyFaded = 4 };
