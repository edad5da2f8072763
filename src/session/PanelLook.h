// What the session's own pages share in their look: white for what is chosen, greys for the
// rest, and the words they write for the shot types and the difficulties.
#pragma once

#include "platform.h"

namespace panel {

inline Colour White() { return MakeColor(255, 255, 255); }
inline Colour Grey(int g) { return MakeColor(g, g, g); }

inline constexpr const char* kShots[3] = {"homing", "forward", "wide"};
inline constexpr const char* kDifficulties[3] = {"Easy", "Normal", "Hard"};

}  // namespace panel
