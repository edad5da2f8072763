// The replays in the player's folder and in its kept/ folder, as the list in the game shows
// them: newest first, each with what its header and last line say, or why it cannot be
// watched (damaged, another game's file, another version's). Keeping one moves it into kept/,
// where the pruning of the newest fifty never looks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Replay.h"

class ReplayList {
public:
    static constexpr char kKeptFolder[] = "kept";
    static constexpr size_t kMaxListed = 500;

    struct Entry {
        std::string path;
        std::string name;  // the file's name
        std::string when;  // "2025-01-31 21:05:09", from the name; empty for a name not of ours
        bool kept = false;
        bool playable = false;
        std::string problem;  // why it cannot be watched: "damaged", "not a replay", "version 0.2.0"
        Replay::Header header;
        int32_t frames = 0;
        bool finished = false;
        std::string ending;  // as its last lines say; empty when they do not
        // As played: of its last battle when its ending says, else the header's for a run begun
        // in its battle; -1 when neither says (a run that never ended a battle).
        int32_t shotType = -1;
        int32_t difficulty = -1;
    };

    // Every *.replay file of `folder` and `folder`/kept, newest first (names not of ours last).
    static std::vector<Entry> Read(const std::string& folder, const std::string& gameVersion);
    // Moves the replay into `folder`/kept (made when missing); false with why in `error`.
    static bool Keep(const std::string& folder, const Entry& entry, std::string& error);
    // "cleared", "game over", "captured"... or "cut short" for a replay without its last line.
    static std::string EndingShown(const Entry& entry);
};
