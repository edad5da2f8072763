#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"

// Order statistics of a set of timings, in milliseconds.
struct Stats {
    double min = 0, p50 = 0, p99 = 0, max = 0, mean = 0;
};

inline Stats Summarize(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    s.min = v.front(), s.max = v.back(), s.p50 = at(0.5), s.p99 = at(0.99);
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    return s;
}

// Processor time of the calling thread plus the backend's helper threads, in milliseconds: what
// a frame costs, whatever else the machine is doing.
inline double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6 +
           static_cast<double>(platform_hooks::HelperCpuNanoseconds()) * 1e-6;
}

inline double WallMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Per-frame timings: wall-clock time (what the player waits for; on a busy machine it includes
// time the system gave to other programs) and processor time (the work itself, on every thread
// of ours).
class FrameTimes {
public:
    explicit FrameTimes(int frames = 0) {
        wall.reserve(static_cast<size_t>(frames));
        cpu.reserve(static_cast<size_t>(frames));
    }
    template <typename F>
    void Time(F&& work) {
        double wall0 = WallMilliseconds(), cpu0 = CpuMilliseconds();
        work();
        cpu.push_back(CpuMilliseconds() - cpu0);
        wall.push_back(WallMilliseconds() - wall0);
    }
    void Add(double wallMs, double cpuMs) {
        wall.push_back(wallMs);
        cpu.push_back(cpuMs);
    }
    Stats Wall() const { return Summarize(wall); }
    Stats Cpu() const { return Summarize(cpu); }
    size_t Count() const { return cpu.size(); }

private:
    std::vector<double> wall;
    std::vector<double> cpu;
};

// One figure measured in several runs: the runs' spread shows how much of it is the machine.
class RunSpread {
public:
    void Add(double value) { values.push_back(value); }
    // "median (min..max)"
    std::string Text(const char* format = "%.2f") const {
        Stats s = Summarize(values);
        char a[32], b[32], c[32], out[112];
        std::snprintf(a, sizeof a, format, s.p50);
        std::snprintf(b, sizeof b, format, s.min);
        std::snprintf(c, sizeof c, format, s.max);
        if (values.size() < 2) return a;
        std::snprintf(out, sizeof out, "%s (%s..%s)", a, b, c);
        return out;
    }

private:
    std::vector<double> values;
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

// --frames N, --runs N and --counts a,b,c on the command line.
struct BenchArgs {
    int frames = 300;
    int runs = 1;
    std::vector<int> counts;
    BenchArgs(int argc, char** argv, std::vector<int> defaultCounts) : counts(std::move(defaultCounts)) {
        for (int i = 1; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
            if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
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
