/*
 * Turns one line of input, such as "5-8 left z pad:3", into a frame range with two bit masks, and
 * back. Parse and Format share the key table, where a key's position is its bit in `keys`; Hold
 * and KeysOf translate between those bits and a 256-entry key state indexed by key code.
 */
#include "InputLine.h"

#include <sstream>

#include "Echoed.h"
#include "GameKeys.h"

namespace {

constexpr int kMaxFrameDigits = 9;

bool Number(const std::string& text, int32_t& out) {
    // Nine digits reach at most 999999999, so the sum below cannot overflow 32 bits.
    if (text.empty() || text.size() > kMaxFrameDigits) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

bool InputLine::Parse(const std::string& text, InputLine& line, std::string& why) {
    line = InputLine{};
    std::istringstream words(text);
    std::string range, key;
    words >> range;
    // Without a dash the one number is both ends: "12" covers frame 12 alone.
    size_t dash = range.find('-');
    bool ok = dash == std::string::npos
                  ? Number(range, line.first) && Number(range, line.last)
                  : Number(range.substr(0, dash), line.first) && Number(range.substr(dash + 1), line.last);
    if (!ok || line.first < 1 || line.last < line.first)
        return why = "expected FIRST or FIRST-LAST (frames from 1, LAST >= FIRST), got '" + Echoed(range) + "'", false;
    while (words >> key) {
        int32_t bit = 0;
        // "pad:16" fails here and is then reported as an unknown key.
        if (key.rfind("pad:", 0) == 0 && Number(key.substr(4), bit) && bit < kPadBitCount) {
            line.pad = static_cast<uint16_t>(line.pad | (1u << bit));
            continue;
        }
        int index = 0;
        while (index < kGameKeyCount && key != kGameKeys[index].name) ++index;
        if (index == kGameKeyCount) return why = "unknown key '" + Echoed(key) + "'", false;
        line.keys = static_cast<uint16_t>(line.keys | (1u << index));
    }
    if (line.keys == 0 && line.pad == 0) return why = "no key after the frames", false;
    return true;
}

std::string InputLine::Format() const {
    std::string text = std::to_string(first);
    if (last != first) text.append("-").append(std::to_string(last));
    for (int i = 0; i < kGameKeyCount; ++i)
        if (keys & (1u << i)) text.append(" ").append(kGameKeys[i].name);
    for (int bit = 0; bit < kPadBitCount; ++bit)
        if (pad & (1u << bit)) text.append(" pad:").append(std::to_string(bit));
    return text;
}

// Only sets keys and bits, never clears them, so several lines can hold on the same frame.
void InputLine::Hold(char* keys256, int& padBits) const {
    for (int i = 0; i < kGameKeyCount; ++i)
        if (keys & (1u << i)) keys256[kGameKeys[i].code] = 1;
    padBits |= pad;
}

// Any nonzero entry counts as held; "z", fifth in the table, gives bit 4, or 16.
uint16_t InputLine::KeysOf(const char* keys256) {
    uint16_t bits = 0;
    for (int i = 0; i < kGameKeyCount; ++i)
        if (keys256[kGameKeys[i].code]) bits = static_cast<uint16_t>(bits | (1u << i));
    return bits;
}
