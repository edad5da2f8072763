#pragma once

#include <cstdint>

// What the boss is doing: pausing between attacks, fighting with a body, fighting hidden,
// just beaten (the next frame clears the field) or playing the clear animation.
enum class BossPhase : int32_t { Interval = 0, Fight = 1, Bodiless = 2, Defeated = 10, Clearing = 20 };
