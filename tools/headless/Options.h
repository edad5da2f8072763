// The command line of kiritou-headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    int frame = 0;
    std::string path;
};

struct Options {
    int frames = 0;  // 0: not given
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string inputFile;
    std::string replayFile;  // its seed and keys; --frames defaults to its length
    std::vector<Screenshot> screenshots;
    std::string datDir;
    std::string traceFile;
    std::string audioFile;
    bool traceBullets = false;
    bool invincible = false;
    bool help = false;
};
