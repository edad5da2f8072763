// The player's ship, satellites, shots, bomb beam and hitbox marker; the boss in its five
// forms, the sun familiar, the position marker and the five conversation portraits.
#pragma once

#include "Output.h"

namespace assetgen {

void MakeCharacters(Output& out);

}  // namespace assetgen
