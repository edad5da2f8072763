// Writes what the game writes, the way it writes it, as fast as it can, until it is killed, and
// checks afterwards what a kill left behind.
//   fault-writer write FOLDER SEED   replays into FOLDER/replays, FOLDER/settings.txt and
//                                    FOLDER/records.txt, over and over, until killed
//   fault-writer check FOLDER        every settings and records file whole, every replay
//                                    playing to its last whole line with the keys it was given;
//                                    status 1 and the fault on stderr when not
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "session/InputLine.h"
#include "session/Replay.h"
#include "session/ReplayRecorder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kVersion[] = "fault";
constexpr std::time_t kEpoch = 1735689600;

// The keys of a frame of the run with `seed`: the same few keys for runs of 1 to 16 frames.
uint16_t KeysAt(uint32_t seed, int32_t frame) {
    uint32_t block = static_cast<uint32_t>(frame) / (1 + seed % 16);
    uint32_t h = (block ^ seed) * 2654435761u;
    h ^= h >> 13;
    return static_cast<uint16_t>(h & 0x1ff);  // no Escape
}

// A file that tells whether it is whole: its generation, a body that follows from it, and the
// generation again at the end.
std::string Whole(const char* kind, uint32_t generation) {
    std::string text = std::string(kind) + " " + std::to_string(generation) + "\n";
    for (uint32_t i = 0; i < 200 + generation % 200; ++i)
        text += "line " + std::to_string(i) + " = " + std::to_string(generation * 7919u + i) + "\n";
    return text + "end " + std::to_string(generation) + "\n";
}

bool IsWhole(const char* kind, const std::string& text) {
    unsigned long generation = 0;
    if (std::sscanf(text.c_str(), "%*s %lu", &generation) != 1) return false;
    return text == Whole(kind, static_cast<uint32_t>(generation));
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Write(const fs::path& folder, uint32_t seed) {
    std::srand(seed);
    for (uint32_t run = 0;; ++run) {
        const uint32_t replaySeed = seed * 1000 + run;
        ReplayRecorder recorder;
        // Runs a few seconds apart on the replays' clock, so their names rarely meet.
        recorder.Start((folder / "replays").string(), Replay::Header{kVersion, replaySeed, 0},
                       kEpoch + static_cast<std::time_t>(seed % 100000) * 60 + run * 3);
        const int32_t frames = 20 + std::rand() % 600;
        for (int32_t f = 1; f <= frames; ++f) {
            recorder.Record(f, KeysAt(replaySeed, f), 0);
            if (f % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (f % 120 == 0) {
                recorder.Flush();  // a battle ended
                std::string error;
                const uint32_t generation = seed * 1000 + run * 10 + static_cast<uint32_t>(f / 120);
                if (!AtomicFile::Write((folder / "settings.txt").string(), Whole("settings", generation), error) ||
                    !AtomicFile::Write((folder / "records.txt").string(), Whole("records", generation), error))
                    std::fprintf(stderr, "fault-writer: %s\n", error.c_str());
            }
        }
        recorder.Finish(frames);
    }
}

int Check(const fs::path& folder) {
    int replays = 0, faults = 0;
    for (const char* kind : {"settings", "records"}) {
        const fs::path path = folder / (std::string(kind) + ".txt");
        if (fs::exists(path) && !IsWhole(kind, ReadAll(path))) {
            std::fprintf(stderr, "fault-writer: %s is damaged\n", path.c_str());
            ++faults;
        }
    }
    std::error_code error;
    for (fs::directory_iterator it(folder / "replays", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!ReplayRecorder::IsReplayName(name)) continue;
        ++replays;
        Replay replay;
        std::string why;
        if (!replay.Load(it->path().string(), kVersion, why)) {
            std::fprintf(stderr, "fault-writer: %s\n", why.c_str());
            ++faults;
            continue;
        }
        for (int32_t f = 1; f <= replay.Frames(); ++f) {
            char keys[256];
            int pad = 0;
            replay.StateAt(f, keys, pad);
            if (InputLine::KeysOf(keys) != KeysAt(replay.Head().seed, f)) {
                std::fprintf(stderr, "fault-writer: %s: other keys on frame %d\n", name.c_str(), f);
                ++faults;
                break;
            }
        }
    }
    std::printf("%d replays\n", replays);
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return Write(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
    std::fputs("usage: fault-writer write FOLDER SEED | fault-writer check FOLDER\n", stderr);
    return 2;
}
