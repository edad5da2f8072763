// A replay from any bytes: read or refused with a message of sane length; what is read plays
// back within its frames, with its lines in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bound as a replay file: nothing larger is read.
    if (size > Replay::kMaxBytes) return 0;
    Replay replay;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!replay.Parse(text, "fuzz.replay", "0.1.0", error)) {
        if (error.empty() || error.size() > 400) __builtin_trap();
        return 0;
    }
    if (replay.Frames() < 1 || replay.Frames() > Replay::kMaxFrames) __builtin_trap();
    char keys[256];
    int pad = 0;
    // Forward, then once out of order, as a rewinding viewer would ask.
    for (int32_t frame : {1, 2, 3, replay.Frames(), 1, replay.Frames() / 2 + 1}) {
        replay.StateAt(frame, keys, pad);
        if (pad < 0 || pad > 0xFFFF) __builtin_trap();
    }
    return 0;
}
