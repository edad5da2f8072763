#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Entry.h"

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "kiritou: %s\n%s", error.c_str(), CommandLine::Usage());
        return CommandLine::kBadUsage;
    }
    return RunGame(options, nullptr);
}
