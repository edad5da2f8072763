// kiritou-headless: the real game for a number of frames, without window or sound device,
// for tests and reviews. See the README's "Headless runner".
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "HeadlessRunner.h"
#include "InputScript.h"
#include "OptionParser.h"
#include "session/GameVersion.h"
#include "session/Replay.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kFailed = 1;

// Paths given on the command line mean the caller's folder, also after --dat moves us.
std::string Absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// Whether two names on the command line mean one file: the same file on disk, or, for outputs
// not made yet, the same path. Devices such as /dev/null may be named any number of times.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status status = fs::status(a, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    if (fs::equivalent(a, b, error)) return true;
    fs::path ca = fs::weakly_canonical(a, error), cb = fs::weakly_canonical(b, error);
    return !error && ca == cb;
}

// The input file or replay and the outputs are all different files: a trace written over its own input,
// or a screenshot over the trace, would destroy one of them. Screenshots may share a name, the
// last one taken staying.
bool NamedTwice(const Options& options, std::string& error) {
    struct Named {
        const char* option;
        std::string path;
    };
    std::vector<Named> files;
    if (!options.inputFile.empty()) files.push_back({"--input", options.inputFile});
    if (!options.replayFile.empty()) files.push_back({"--replay", options.replayFile});
    if (!options.traceFile.empty()) files.push_back({"--trace", options.traceFile});
    if (!options.frameTimesFile.empty()) files.push_back({"--frame-times", options.frameTimesFile});
    if (!options.audioFile.empty()) files.push_back({"--audio", options.audioFile});
    for (const Screenshot& shot : options.screenshots) files.push_back({"--screenshot", shot.path});
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (std::string(files[i].option) == "--screenshot" && std::string(files[j].option) == "--screenshot")
                continue;
            if (SameFile(files[i].path, files[j].path)) {
                error = std::string(files[i].option) + " and " + files[j].option + " both name " + files[j].path;
                return true;
            }
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!OptionParser::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "kiritou-headless: %s\n%s", error.c_str(), OptionParser::Usage());
        return kBadUsage;
    }
    if (options.help) {
        std::fputs(OptionParser::Usage(), stdout);
        return 0;
    }
    InputScript script;
    if (!options.inputFile.empty() && !script.Load(options.inputFile, error)) {
        std::fprintf(stderr, "kiritou-headless: %s\n", error.c_str());
        return kBadUsage;
    }
    Replay replay;
    if (!options.replayFile.empty()) {
        if (!replay.Load(options.replayFile, GameVersion(), error)) {
            std::fprintf(stderr, "kiritou-headless: %s\n", error.c_str());
            return kBadUsage;
        }
        if (!replay.Finished())
            std::fprintf(stderr, "kiritou-headless: %s was cut short: it plays to frame %d, its last whole line\n",
                         options.replayFile.c_str(), replay.Frames());
        options.seed = replay.Head().seed;
        options.launch.practiceSlot = replay.Head().attackSlot;
        if (options.frames == 0) options.frames = replay.Frames();
    }
    for (Screenshot& shot : options.screenshots) shot.path = Absolute(shot.path);
    if (!options.traceFile.empty()) options.traceFile = Absolute(options.traceFile);
    if (!options.frameTimesFile.empty()) options.frameTimesFile = Absolute(options.frameTimesFile);
    if (!options.audioFile.empty()) options.audioFile = Absolute(options.audioFile);
    if (NamedTwice(options, error)) {
        std::fprintf(stderr, "kiritou-headless: %s\n", error.c_str());
        return kBadUsage;
    }
    if (!options.datDir.empty() && chdir(options.datDir.c_str()) != 0) {
        std::fprintf(stderr, "kiritou-headless: cannot enter %s\n", options.datDir.c_str());
        return kBadUsage;
    }
    // Without --dat, a run started from anywhere finds the files as the game does; --dat names a
    // folder outright, also one without dat/, for runs of the bare game.
    if (options.datDir.empty()) {
        const std::string program = DataFolder::OfProgram();
        const std::string folder = DataFolder::ForRunner(program);
        if (folder.empty() || chdir(folder.c_str()) != 0) {
            std::fprintf(stderr,
                         "kiritou-headless: cannot find the game's files: no dat/ folder here, beside the program or "
                         "in %s; --dat DIR names one\n",
                         program.empty() ? "../share/kiritou" : DataFolder::Installed(program).c_str());
            return kFailed;
        }
    }
    HeadlessRunner runner(options, script, options.replayFile.empty() ? nullptr : &replay);
    return runner.Run();
}
