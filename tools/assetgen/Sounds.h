// The sound effects: menu, player, bomb and boss sounds.
#pragma once

#include "Output.h"

namespace assetgen {

void MakeSounds(Output& out);

}  // namespace assetgen
