#pragma once

// One of the three satellites that hang below the ship.
struct PlayerOption {
    float x = 0.0f;  // centre, recomputed every frame
    float y = 0.0f;
    float radius = 50.0f;  // distance from the ship, 30..50
};
