#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Per-frame timings: mean and minimum in milliseconds.
class FrameTimes {
public:
    explicit FrameTimes(int frames) { samples.reserve(frames); }
    template <typename F>
    void Time(F&& work) {
        auto start = std::chrono::steady_clock::now();
        work();
        auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    double Mean() const {
        double sum = 0;
        for (double s : samples) sum += s;
        return samples.empty() ? 0 : sum / samples.size();
    }
    double Min() const { return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end()); }

private:
    std::vector<double> samples;
};

// A small deterministic generator, so that every run builds the same scene.
struct BenchRandom {
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * (Next() % 100000) / 100000.0f; }
};

// --frames N and --counts a,b,c on the command line.
struct BenchArgs {
    int frames = 300;
    std::vector<int> counts;
    BenchArgs(int argc, char** argv, std::vector<int> defaultCounts) : counts(std::move(defaultCounts)) {
        for (int i = 1; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
            if (std::strcmp(argv[i], "--counts") == 0) {
                counts.clear();
                for (char* p = argv[i + 1]; *p;) {
                    counts.push_back(static_cast<int>(std::strtol(p, &p, 10)));
                    if (*p == ',') ++p;
                }
            }
        }
    }
};
