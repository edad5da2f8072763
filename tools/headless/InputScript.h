// Keys held per frame, read from a small text file:
//   FIRST[-LAST] KEY [KEY ...]     # comment
// holds the keys on frames FIRST..LAST inclusive (frames count from 1). Keys: left up right
// down z x enter lshift lctrl esc, and pad:BIT for joypad bit BIT (0..15).
#pragma once

#include <string>
#include <vector>

#include "session/InputLine.h"

class InputScript {
public:
    // False with `error` naming the line on a malformed file.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    // The keyboard and pad state of one frame.
    void StateAt(int frame, char* keys256, int& padBits) const;

private:
    std::vector<InputLine> rules;
};
