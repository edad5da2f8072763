// A word of the command line or of an input file, as a message repeats it: cut to a sane
// length and with control bytes shown as '?', so that a damaged file can neither fill the
// terminal with one line nor send it escape sequences.
#pragma once

#include <cstddef>
#include <string>

inline std::string Echoed(const std::string& word) {
    constexpr size_t kMost = 40;
    std::string shown = word.size() <= kMost ? word : word.substr(0, kMost) + "...";
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}
