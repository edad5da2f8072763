/*
 * Names the player's three states; 0 is none of them, so a value-initialised state matches no
 * case.
 */
#pragma once

#include <cstdint>

enum class PlayerState : int32_t { Alive = 1, Respawning = 2, GameOver = -1 };
