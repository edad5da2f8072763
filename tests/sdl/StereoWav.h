#pragma once
// Sound files the sound tests make for themselves: 16-bit at 44100 Hz, as the mixer is opened,
// so what the tests hear is exactly what they wrote.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/WavHeader.h"

// Writes PATH (and its folder) with FRAMES frames of CHANNELS interleaved samples, sample(i, c)
// the one of frame i, channel c; returns PATH.
inline std::string WriteWav(const std::string& path, int channels, int frames,
                            const std::function<int16_t(int, int)>& sample) {
    std::vector<unsigned char> wav;
    wav::PutHeader(wav, channels, 44100, static_cast<uint32_t>(frames * channels * 2));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) wav::PutSample(wav, sample(i, c));
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(wav.data(), 1, wav.size(), f);
    std::fclose(f);
    return path;
}

// Stereo: frame i holds (left(i), right(i)).
inline std::string WriteStereoWav(const std::string& path, int frames, const std::function<int16_t(int)>& left,
                                  const std::function<int16_t(int)>& right) {
    return WriteWav(path, 2, frames, [&](int i, int c) { return c == 0 ? left(i) : right(i); });
}
