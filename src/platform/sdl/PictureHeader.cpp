/*
 * Checks the start of a PNG file and reads the picture's size from it without decoding any pixels.
 */
#include "PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kHeaderChunkLength = 13;
// Signature, then the header chunk: length, type, width, height.
constexpr size_t kLengthAt = 8, kTypeAt = 12, kWidthAt = 16, kHeightAt = 20, kHeaderEnd = 33;

// Widens each byte before shifting, as a high byte moved by 24 would overflow an int. The bytes 0,
// 0, 1, 44 give 300.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

// `width` and `height` are written only on success, `why` only on failure.
bool PictureHeader::Check(const unsigned char* bytes, size_t size, int& width, int& height, std::string& why) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return why = "not a PNG picture", false;
    // The size is tested first, so the reads after it stay inside the buffer.
    if (size < kHeaderEnd || BigEndian32(bytes + kLengthAt) != kHeaderChunkLength ||
        std::memcmp(bytes + kTypeAt, "IHDR", 4) != 0)
        return why = "a PNG picture without its header", false;
    uint32_t w = BigEndian32(bytes + kWidthAt), h = BigEndian32(bytes + kHeightAt);
    const std::string claim = std::to_string(w) + "x" + std::to_string(h);
    if (w == 0 || h == 0) return why = "its header claims an empty picture, " + claim, false;
    // Compared before the conversion to int, where a huge claim could turn negative.
    if (w > kMaxSide || h > kMaxSide)
        return why = "its header claims " + claim + " pixels, more than the " + std::to_string(kMaxSide) + "x" +
                     std::to_string(kMaxSide) + " a picture may have",
               false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
