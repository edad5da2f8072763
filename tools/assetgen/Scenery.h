// Backgrounds of the play field and the menus, the season emblems, the circles behind the
// boss, the clear picture, the side board and the window icon.
#pragma once

#include <string>

#include "Output.h"

namespace assetgen {

void MakeScenery(Output& out);
// The 256 x 256 window icon as PNG bytes.
std::vector<unsigned char> WindowIconPng();

}  // namespace assetgen
