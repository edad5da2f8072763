// The check a picture file passes before it is decoded. A PNG header may claim any size up to
// 2^31 - 1 per side in a few dozen bytes, and the decoder allocates what it claims before it
// finds the data missing; the game's pictures are PNG files of at most 4096 x 4096.
#pragma once

#include <cstddef>
#include <string>

class PictureHeader {
public:
    static constexpr int kMaxSide = 4096;

    // True for a PNG whose header gives a size of 1..kMaxSide per side, which it writes to
    // width and height; false with `why` set otherwise. Needs no more than the first 33 bytes.
    static bool Check(const unsigned char* bytes, size_t size, int& width, int& height, std::string& why);
};
