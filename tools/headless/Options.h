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
    int frames = 0;
    uint32_t seed = 1;
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    std::string datDir;
    std::string traceFile;
    std::string frameTimesFile;
    bool traceBullets = false;
    bool invincible = false;
    bool plainDrawing = false;
    bool help = false;
};
