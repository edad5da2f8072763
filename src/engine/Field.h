// The play field's geometry, shared by the boss, its attacks, the ship and the side board.
#pragma once

namespace field {

constexpr float kWidth = 672.0f;
constexpr float kHeight = 720.0f;
constexpr float kCentreX = 336.0f;
constexpr float kCentreY = 360.0f;

// Where the boss comes home to between attacks.
constexpr float kHomeX = 336.0f;
constexpr float kHomeY = 150.0f;

// The rectangle the ship's centre is kept in; the side board draws it as the field's frame.
constexpr float kShipMinX = 46.0f;
constexpr float kShipMaxX = 626.0f;
constexpr float kShipMinY = 30.0f;
constexpr float kShipMaxY = 690.0f;

}  // namespace field
