// The 44-byte header of a 16-bit PCM WAV file, and its little-endian samples: one writer for
// the runner's recorded sound, the generated sounds and the tests' own sound files.
#pragma once

#include <cstdint>
#include <vector>

namespace wav {

constexpr uint32_t kHeaderBytes = 44;

inline void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// One sample: a signed 16-bit value, little-endian.
inline void PutSample(std::vector<unsigned char>& out, int16_t sample) { Put16(out, static_cast<uint16_t>(sample)); }

// The header of `dataBytes` bytes of 16-bit samples, `channels` interleaved at `rate` a second.
inline void PutHeader(std::vector<unsigned char>& out, int channels, int rate, uint32_t dataBytes) {
    const auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
    };
    const uint16_t frameBytes = static_cast<uint16_t>(2 * channels);
    tag("RIFF");
    Put32(out, kHeaderBytes - 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * frameBytes);
    Put16(out, frameBytes);
    Put16(out, 16);
    tag("data");
    Put32(out, dataBytes);
}

}  // namespace wav
