// The bullet sheets (kinds 0..18) and the laser body and root sheets.
#pragma once

#include "Output.h"

namespace assetgen {

// The eight bullet colours in sheet order, then white (kind 18's ninth cell).
Rgb BulletColour(int index);
void MakeBulletSheets(Output& out);

}  // namespace assetgen
