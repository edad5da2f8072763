// The player's settings on disk: `key = value` lines, each with a comment above it, read with
// inih and written whole through AtomicFile. A damaged line or an unknown key costs that line
// only, with one stderr line naming it; no file at all is the defaults.
#pragma once

#include <string>
#include <vector>

#include "PlayerSettings.h"

class SettingsFile {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;  // more than any settings file; the rest is not read

    // $XDG_CONFIG_HOME/kiritou/settings.ini, or ~/.config/kiritou/settings.ini; empty when there
    // is no home.
    static std::string DefaultPath();

    // Settings from a file's text: each line that cannot be used leaves its default and adds a
    // complaint ("line 3: ...").
    static PlayerSettings Parse(const std::string& text, std::vector<std::string>& complaints);
    static std::string Format(const PlayerSettings& settings);

    // Reads the file, saying on stderr what was ignored; a missing file is the defaults, quietly.
    static PlayerSettings Load(const std::string& path);
    // Writes the file atomically (making its folder); false with one stderr line on failure, the
    // old file then untouched.
    static bool Save(const std::string& path, const PlayerSettings& settings);
};
