#pragma once

#include <cstdint>

// What the command line asks of a run; the game and the headless runner hand it to RunGame.
struct LaunchOptions {
    int32_t practiceSlot = 0;  // --attack N: every battle starts at attack slot N (0: the whole battle)
};
