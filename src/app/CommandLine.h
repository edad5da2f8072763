#pragma once

#include <cstdint>
#include <string>

#include "LaunchOptions.h"

// The game's own command line: kiritou [--attack N] [--replay FILE] [--help] [--version], read
// with the OptionReader both programs share: a new option is one more line of Parse and one more
// field of LaunchOptions.
class CommandLine {
public:
    static constexpr int kBadUsage = 2;  // the program's exit status on bad usage

    // False with `error` set on bad usage; `options` then holds what was read before it.
    static bool Parse(int argc, const char* const* argv, LaunchOptions& options, std::string& error);
    // What --help prints, in UTF-8 for the terminal.
    // The N of --attack N: a whole number from 0 to the last attack slot.
    static bool ParseAttackSlot(const std::string& text, int32_t& slot, std::string& error);
    static std::string Usage();
};
