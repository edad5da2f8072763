#pragma once

#include <cstdint>
#include <string>

// What the command line asks of a run; the game and the headless runner hand it to RunGame.
struct LaunchOptions {
    int32_t practiceSlot = 0;  // --attack N: every battle starts at attack slot N (0: the whole battle)
    std::string replayFile;    // --replay FILE: watch that replay instead of playing
    bool help = false;         // --help: say how to use the program, and nothing else
    bool version = false;      // --version: say the game's version, and nothing else
};
