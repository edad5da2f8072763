// kiritou-headless: the real game for a number of frames, without window or sound device,
// for tests and reviews. See the README's "Headless runner".
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "HeadlessRunner.h"
#include "InputScript.h"
#include "OptionParser.h"

namespace {

constexpr int kBadUsage = 2;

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
    for (Screenshot& shot : options.screenshots) shot.path = Absolute(shot.path);
    if (!options.traceFile.empty()) options.traceFile = Absolute(options.traceFile);
    if (!options.frameTimesFile.empty()) options.frameTimesFile = Absolute(options.frameTimesFile);
    if (!options.audioFile.empty()) options.audioFile = Absolute(options.audioFile);
    if (!options.datDir.empty() && chdir(options.datDir.c_str()) != 0) {
        std::fprintf(stderr, "kiritou-headless: cannot enter %s\n", options.datDir.c_str());
        return kBadUsage;
    }
    HeadlessRunner runner(options, script);
    return runner.Run();
}
