// The check a picture passes before it is decoded, from any bytes: what it passes has a size
// of 1..4096 per side; what it refuses says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdl/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = -1, height = -1;
    std::string why;
    if (PictureHeader::Check(data, size, width, height, why)) {
        if (width < 1 || height < 1 || width > PictureHeader::kMaxSide || height > PictureHeader::kMaxSide)
            __builtin_trap();
        if (!why.empty() || size < 33) __builtin_trap();
    } else if (why.empty() || why.size() > 200) {
        __builtin_trap();
    }
    return 0;
}
