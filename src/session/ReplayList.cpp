/*
 * Turns the replay files of a folder and its kept subfolder into sorted entries, moves a chosen
 * one into that subfolder, and words how a run ended. Read loads every listed file in full through
 * Replay::Load, so an entry holds either what the replay says of itself or a short reason it
 * cannot be played. The entries are a snapshot: Keep changes the disk but not the entry it is
 * given, whose path and kept flag stay as they were until the folder is read again.
 */
#include "ReplayList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ReplayRecorder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".replay";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// 2025-01-31_21-05-09... as 2025-01-31 21:05:09.
std::string WhenOf(const std::string& name) {
    // The name check makes the cut safe: it ensures the 19 characters of date and time, with
    // separators at 10, 13 and 16.
    if (!ReplayRecorder::IsReplayName(name)) return {};
    std::string when = name.substr(0, 19);
    when[10] = ' ';
    when[13] = ':';
    when[16] = ':';
    return when;
}

// Appends to what `out` already holds, so the limit counts both folders together. A folder that
// cannot be opened adds nothing.
void ListFolder(const fs::path& folder, bool kept, const std::string& version, std::vector<ReplayList::Entry>& out) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (out.size() >= ReplayList::kMaxListed) return;
        const std::string name = it->path().filename().string();
        // Kept apart from `error`, which would end the whole loop: a file whose kind cannot be
        // read is only skipped.
        std::error_code kind;
        if (!EndsWith(name, kExtension) || !it->is_regular_file(kind)) continue;
        ReplayList::Entry e;
        e.path = it->path().string();
        e.name = name;
        e.when = WhenOf(name);
        e.kept = kept;
        Replay replay;
        std::string why;
        if (replay.Load(e.path, version, why)) {
            e.playable = true;
            e.header = replay.Head();
            e.frames = replay.Frames();
            e.finished = replay.Finished();
            e.ending = replay.Ending();
            const Replay::Ended& ended = replay.HowEnded();
            // What the run's ending says goes before the header, which tells only what the run
            // began with.
            if (ended.shotType >= 0) {
                e.shotType = ended.shotType;
                e.difficulty = ended.difficulty;
            } else if (e.header.StartsInBattle()) {
                e.shotType = e.header.shotType;
                e.difficulty = e.header.difficulty;
            }
        } else if (why.find("no replay of this game") != std::string::npos) {
            // Load gives its reason only as text, so these searches depend on its wording; any
            // other reason, an unreadable file included, counts as damaged.
            e.problem = "not a replay";
        } else if (why.find("was recorded by version") != std::string::npos) {
            e.problem = "another version";
        } else {
            e.problem = "damaged";
        }
        out.push_back(e);
    }
}

}  // namespace

std::vector<ReplayList::Entry> ReplayList::Read(const std::string& folder, const std::string& gameVersion) {
    std::vector<Entry> entries;
    if (folder.empty()) return entries;
    ListFolder(folder, false, gameVersion, entries);
    ListFolder(fs::path(folder) / kKeptFolder, true, gameVersion, entries);
    // Older is asked with its arguments swapped to put the newest first, and only for dated names,
    // whose form it relies on. The rest follow in order of name.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const bool ours = !a.when.empty(), theirs = !b.when.empty();
        if (ours != theirs) return ours;
        if (!ours) return a.name < b.name;
        return ReplayRecorder::Older(b.name, a.name);
    });
    return entries;
}

bool ReplayList::Keep(const std::string& folder, const Entry& entry, std::string& error) {
    if (entry.kept) return true;
    const fs::path into = fs::path(folder) / kKeptFolder;
    std::error_code failed;
    fs::create_directories(into, failed);
    if (failed) return error = "cannot make " + into.string() + ": " + failed.message(), false;
    // A name already kept (the same second twice) is never written over.
    fs::path target = into / entry.name;
    // With 2025-01-31_21-05-09.replay taken, the next name tried is 2025-01-31_21-05-09-k2.replay,
    // and so on up to -k99.
    for (int n = 2; fs::exists(target, failed) && n < 100; ++n)
        target = into / (entry.name.substr(0, entry.name.size() - (sizeof kExtension - 1)) + "-k" + std::to_string(n) +
                         kExtension);
    if (fs::exists(target, failed)) return error = "too many replays of that name are kept", false;
    fs::rename(entry.path, target, failed);
    if (failed) return error = "cannot move " + entry.path + ": " + failed.message(), false;
    return true;
}

// The order matters: `finished` and `ending` are filled in only for a playable entry. A finished
// replay that names no ending is shown as "quit", and "game-over" becomes "game over".
std::string ReplayList::EndingShown(const Entry& e) {
    if (!e.playable) return e.problem;
    if (!e.finished) return "cut short";
    if (e.ending.empty()) return "quit";
    std::string shown = e.ending;
    std::replace(shown.begin(), shown.end(), '-', ' ');
    return shown;
}
