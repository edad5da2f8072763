// The command line of kiritou-headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"

struct Screenshot {
    int frame = 0;
    std::string path;
};

struct Options {
    int frames = 0;
    uint32_t seed = 1;
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    std::string datDir;
    std::string traceFile;
    bool traceBullets = false;
    bool invincible = false;
    LaunchOptions launch;  // what the game's own command line would set (--attack N)
    bool help = false;
};
