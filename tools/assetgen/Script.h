// The opening conversation, written in Shift-JIS as the game reads it.
#pragma once

#include "Output.h"

namespace assetgen {

void MakeScript(Output& out);

}  // namespace assetgen
