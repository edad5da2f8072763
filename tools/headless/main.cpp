// kiritou-headless: the real game for a number of frames, without window or sound device,
// for tests and reviews. See the README's "Headless runner".
#include <unistd.h>

#include <cstdio>
#include <filesystem>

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
        options.seed = replay.Head().seed;
        options.launch.practiceSlot = replay.Head().attackSlot;
        if (options.frames == 0) options.frames = replay.Frames();
    }
    for (Screenshot& shot : options.screenshots) shot.path = Absolute(shot.path);
    if (!options.traceFile.empty()) options.traceFile = Absolute(options.traceFile);
    if (!options.frameTimesFile.empty()) options.frameTimesFile = Absolute(options.frameTimesFile);
    if (!options.audioFile.empty()) options.audioFile = Absolute(options.audioFile);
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
