#pragma once

#include <string>

// What the command line asks of a run.
struct LaunchOptions {
    std::string replayFile;  // --replay FILE: watch that replay instead of playing
    bool help = false;       // --help: say how to use the program, and nothing else
    bool version = false;    // --version: say the game's version, and nothing else
};
