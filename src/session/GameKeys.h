// The keys the game reads, by the names the headless runner's input files and the replays give
// them, with their DirectInput key codes. The order is the order a replay writes them in.
#pragma once

#include <cstdint>

struct GameKey {
    const char* name;
    int code;
};

inline constexpr GameKey kGameKeys[] = {
    {"left", 203}, {"up", 200},   {"right", 205}, {"down", 208}, {"z", 44},
    {"x", 45},     {"enter", 28}, {"lshift", 42}, {"lctrl", 29}, {"esc", 1},
};
inline constexpr int kGameKeyCount = static_cast<int>(sizeof kGameKeys / sizeof kGameKeys[0]);
inline constexpr int kPadBitCount = 16;
