// Reads the command line of kiritou-headless into Options.
#pragma once

#include <string>

#include "Options.h"

// Read with the OptionReader both programs share: a new option is one more line of Parse
// and one more field of Options.
class OptionParser {
public:
    // False with `error` set on bad usage.
    static bool Parse(int argc, char** argv, Options& options, std::string& error);
    static const char* Usage();
};
