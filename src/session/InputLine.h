// One line of an input file or a replay: `FIRST[-LAST] KEY [KEY ...]` holds the keys on frames
// FIRST to LAST inclusive (frames count from 1). Keys are named as in GameKeys.h; `pad:BIT` is
// joypad bit BIT (0..15).
#pragma once

#include <cstdint>
#include <string>

struct InputLine {
    int32_t first = 0;
    int32_t last = 0;
    uint16_t keys = 0;  // bit i: kGameKeys[i] held
    uint16_t pad = 0;   // joypad bits

    // False with `why` set on a malformed line; the line holds no comment.
    static bool Parse(const std::string& text, InputLine& line, std::string& why);
    std::string Format() const;  // without a line break
    // Holds this line's keys in a key state; the rest is left as it is.
    void Hold(char* keys256, int& padBits) const;
    // The keys of a key state, as the line's bits; keys the game does not read are dropped.
    static uint16_t KeysOf(const char* keys256);
};
