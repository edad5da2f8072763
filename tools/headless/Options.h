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

// Frames FIRST to LAST inclusive.
struct FrameWindow {
    int first = 0;
    int last = 0;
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
    std::string frameTimesFile;
    std::string audioFile;
    bool traceBullets = false;
    std::vector<FrameWindow> bulletFrames;  // when any, bullets are traced only on these frames
    bool invincible = false;
    bool plainDrawing = false;
    LaunchOptions launch;  // what the game's own command line would set (--attack N)
    bool help = false;
};
