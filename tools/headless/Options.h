// The command line of kiritou-headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    int frame = 0;
    std::string path;
};

struct Options {
    int frames = 0;
    uint32_t seed = 1;
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    std::string datDir;
    bool help = false;
};

// Each option is one entry of a table in OptionParser.cpp: a new option is one more entry
// and one more field of Options.
class OptionParser {
public:
    // False with `error` set on bad usage.
    static bool Parse(int argc, char** argv, Options& options, std::string& error);
    static const char* Usage();
};
