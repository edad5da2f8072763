#pragma once
// Sound files the sound tests make for themselves: 16-bit stereo at 44100 Hz, as the mixer is
// opened, so what the tests hear is exactly what they wrote.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Writes PATH (and its folder) with FRAMES frames, frame i holding (left(i), right(i)); returns PATH.
inline std::string WriteStereoWav(const std::string& path, int frames, const std::function<int16_t(int)>& left,
                                  const std::function<int16_t(int)>& right) {
    std::vector<unsigned char> wav;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back((v >> (8 * i)) & 255);
    };
    auto put16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) wav.push_back((v >> (8 * i)) & 255);
    };
    auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF"), put32(36 + frames * 4), tag("WAVE");
    tag("fmt "), put32(16), put16(1), put16(2), put32(44100), put32(44100 * 4), put16(4), put16(16);
    tag("data"), put32(frames * 4);
    for (int i = 0; i < frames; ++i) put16(static_cast<uint16_t>(left(i))), put16(static_cast<uint16_t>(right(i)));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(wav.data(), 1, wav.size(), f);
    std::fclose(f);
    return path;
}
