// The runner's input file from any bytes: it is read or refused with a message of sane length,
// and what it holds on a frame is within the keyboard's 256 keys and the pad's 16 bits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScript script;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!script.Parse(text, "fuzz.txt", error)) {
        // The name, a line number, the reason and at most an echoed word of 40 bytes and "...".
        if (error.empty() || error.size() > 200) __builtin_trap();
        return 0;
    }
    char keys[256];
    int pad = 0;
    for (int frame : {1, 2, 60, 1000, 999999999}) {
        script.StateAt(frame, keys, pad);
        if (pad < 0 || pad > 0xFFFF) __builtin_trap();
        for (char k : keys)
            if (k != 0 && k != 1) __builtin_trap();
    }
    return 0;
}
