/*
 * Keeps the counts in two fixed arrays and moves them to and from ini text. AddAttempt and AddRun
 * update one entry each and hold it to the rules that Sound tests, so what Format writes can be
 * read back by Parse. Parse fills a scratch Reading through inih's callback, checks it as a whole
 * and only then copies it out. Load and Save put files round these two; Load answers a file it
 * cannot use with empty records.
 */
#include "CardRecords.h"

#include <ini.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "AtomicFile.h"
#include "RegularFile.h"

namespace {

// These words are the section names on disk, and their order is that of the array indices.
// Renaming one makes files already written fail as unknown.
constexpr const char* kKindNames[CardRecords::kKinds] = {"battle", "practice"};
constexpr const char* kDifficultyNames[CardRecords::kDifficulties] = {"easy", "normal", "hard"};
constexpr const char* kShotNames[CardRecords::kShotTypes] = {"homing", "forward", "wide"};
// The first comment line that Format writes is the longest, 107 characters; past 120 Parse would
// refuse the game's own file.
constexpr size_t kMaxLine = 120;  // longer than any line we write; inih's buffer holds it whole

// The position of the word, or -1 when it is not among the names.
int IndexOf(const std::string& word, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (word == names[i]) return i;
    return -1;
}

// Accepts a number only if it takes up the whole text: "12x", " 12", "+12" and an empty text fail,
// as does a value too large for 32 bits. On failure `out` keeps its old value.
bool Whole(const char* text, int32_t low, int32_t high, int32_t& out) {
    const char* end = text + std::strlen(text);
    int32_t value = 0;
    auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || rest != end || rest == text || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at every dot and keeps empty words, so "practice.4.hard.wide" gives four words and
// "clear..wide" three with an empty middle. The end of the text is handled inside the loop so that
// the last word is stored too.
std::vector<std::string> Words(const char* section) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = section;; ++c) {
        if (*c == '.' || *c == '\0') {
            words.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    return words;
}

// What the callback gathers before anything reaches the caller's records; `error` holds the first
// complaint.
struct Reading {
    CardRecords::Card cards[CardRecords::kKinds][CardRecords::kSlots][CardRecords::kDifficulties]
                           [CardRecords::kShotTypes] = {};
    CardRecords::Clear clears[CardRecords::kDifficulties][CardRecords::kShotTypes] = {};
    std::string error;
};

// A section names what its keys count: "practice.4.hard.wide" or "clear.hard.wide".
int Handle(void* context, const char* section, const char* name, const char* value) {
    auto& r = *static_cast<Reading*>(context);
    const std::vector<std::string> words = Words(section);
    const std::string key = name;
    auto bad = [&](const char* why) {
        // By default inih goes on to the following lines after a 0, so a later complaint must not
        // replace the first.
        if (r.error.empty()) r.error = std::string(why) + " in [" + section + "] " + key;
        return 0;
    };
    // The number of words tells an attack's section from a clear's.
    if (words.size() == 4) {
        const int kind = IndexOf(words[0], kKindNames, CardRecords::kKinds);
        int32_t slot = -1;
        const int difficulty = IndexOf(words[2], kDifficultyNames, CardRecords::kDifficulties);
        const int shot = IndexOf(words[3], kShotNames, CardRecords::kShotTypes);
        // All four indices are checked before the array is touched.
        if (kind < 0 || !Whole(words[1].c_str(), 0, CardRecords::kSlots - 1, slot) || difficulty < 0 || shot < 0)
            return bad("unknown attack");
        CardRecords::Card& card = r.cards[kind][slot][difficulty][shot];
        // Stays false for a key that is not listed, which is then reported as a bad value.
        bool good = false;
        if (key == "attempts")
            good = Whole(value, 0, CardRecords::kMaxCount, card.attempts);
        else if (key == "captures")
            good = Whole(value, 0, CardRecords::kMaxCount, card.captures);
        else if (key == "best_time_left")
            good = Whole(value, 0, CardRecords::kMaxSeconds, card.bestTimeLeft);
        return good ? 1 : bad("bad value");
    }
    if (words.size() == 3 && words[0] == "clear") {
        const int difficulty = IndexOf(words[1], kDifficultyNames, CardRecords::kDifficulties);
        const int shot = IndexOf(words[2], kShotNames, CardRecords::kShotTypes);
        if (difficulty < 0 || shot < 0) return bad("unknown clear record");
        CardRecords::Clear& clear = r.clears[difficulty][shot];
        bool good = false;
        if (key == "runs")
            good = Whole(value, 0, CardRecords::kMaxCount, clear.runs);
        else if (key == "clears")
            good = Whole(value, 0, CardRecords::kMaxCount, clear.clears);
        else if (key == "fewest_lives_lost")
            good = Whole(value, 0, CardRecords::kMaxCount, clear.fewestLivesLost);
        return good ? 1 : bad("bad value");
    }
    return bad("unknown section");
}

// A best time exists exactly when there is a capture: 5 attempts, 2 captures and 30 seconds pass,
// while 0 captures with 0 seconds fail, since only -1 means none.
bool Sound(const CardRecords::Card& c) { return c.captures <= c.attempts && (c.captures == 0) == (c.bestTimeLeft < 0); }

// The same rule for whole battles: a fewest number of lives exists exactly when there is a clear.
bool Sound(const CardRecords::Clear& c) { return c.clears <= c.runs && (c.clears == 0) == (c.fewestLivesLost < 0); }

}  // namespace

const CardRecords::Card& CardRecords::CardOf(Kind kind, int slot, int difficulty, int shotType) const {
    assert(slot >= 0 && slot < kSlots && difficulty >= 0 && difficulty < kDifficulties && shotType >= 0 &&
           shotType < kShotTypes);
    return cards[static_cast<int>(kind)][slot][difficulty][shotType];
}

const CardRecords::Clear& CardRecords::ClearOf(int difficulty, int shotType) const {
    assert(difficulty >= 0 && difficulty < kDifficulties && shotType >= 0 && shotType < kShotTypes);
    return clears[difficulty][shotType];
}

void CardRecords::AddAttempt(Kind kind, int slot, int difficulty, int shotType, bool captured, int32_t timeLeft) {
    // Borrows CardOf's index checks and lookup. Casting const away is allowed because this method
    // is not const, so the object it changes is not either.
    auto& card = const_cast<Card&>(CardOf(kind, slot, difficulty, shotType));
    // The count stops at kMaxCount; one more than that still fits in 32 bits, so the sum cannot
    // overflow.
    card.attempts = std::min(card.attempts + 1, kMaxCount);
    if (!captured) return;
    // Bounded by attempts rather than kMaxCount, so captures cannot pass attempts once those have
    // stopped counting.
    card.captures = std::min(card.captures + 1, card.attempts);
    // The clamp keeps the time within what Parse accepts: 1200 is stored as 999. The starting -1
    // loses to any clamped time, so a first capture at 0 seconds is stored as 0.
    card.bestTimeLeft = std::max(card.bestTimeLeft, std::clamp(timeLeft, 0, kMaxSeconds));
}

void CardRecords::AddRun(int difficulty, int shotType, bool cleared, int32_t livesLost) {
    auto& clear = const_cast<Clear&>(ClearOf(difficulty, shotType));
    clear.runs = std::min(clear.runs + 1, kMaxCount);
    if (!cleared) return;
    clear.clears = std::min(clear.clears + 1, clear.runs);
    const int32_t lost = std::clamp(livesLost, 0, kMaxCount);
    // The -1 needs its own case here, because the smaller of the two would stay -1 for good.
    clear.fewestLivesLost = clear.fewestLivesLost < 0 ? lost : std::min(clear.fewestLivesLost, lost);
}

const char* CardRecords::DifficultyName(int difficulty) {
    return difficulty >= 0 && difficulty < kDifficulties ? kDifficultyNames[difficulty] : "?";
}

const char* CardRecords::ShotName(int shotType) {
    return shotType >= 0 && shotType < kShotTypes ? kShotNames[shotType] : "?";
}

bool CardRecords::Parse(const std::string& text, CardRecords& out, std::string& error) {
    // inih reads a C string and would stop at the NUL, silently dropping the records after it.
    if (text.find('\0') != std::string::npos) {
        error = "it holds a NUL byte";
        return false;
    }
    size_t line = 1;
    for (size_t at = 0; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // The length leaves out the newline: 120 characters pass, 121 do not.
        if (end - at > kMaxLine) {
            error = "line " + std::to_string(line) + " is overlong";
            return false;
        }
        at = end + 1;
    }
    Reading r;
    // Gives 0 on success, otherwise the number of the first line in error. With no reason in
    // r.error, inih itself refused the line, for instance one without a separator.
    const int failed = ini_parse_string(text.c_str(), Handle, &r);
    if (failed != 0) {
        error = r.error.empty() ? "line " + std::to_string(failed) + " is not a record" : r.error;
        return false;
    }
    // Checked only after the whole text is read, because a section's keys may come in any order
    // and attempts may follow captures.
    for (const auto& kind : r.cards)
        for (const auto& slot : kind)
            for (const auto& difficulty : slot)
                for (const Card& card : difficulty)
                    if (!Sound(card)) {
                        error = "a card has more captures than attempts, or a best time without a capture";
                        return false;
                    }
    for (const auto& difficulty : r.clears)
        for (const Clear& clear : difficulty)
            if (!Sound(clear)) {
                error = "a clear record has more clears than runs, or a fewest lives without a clear";
                return false;
            }
    // The first write to `out`: each failure above leaves the caller's records as they were.
    std::memcpy(static_cast<void*>(out.cards), r.cards, sizeof out.cards);
    std::memcpy(static_cast<void*>(out.clears), r.clears, sizeof out.clears);
    return true;
}

std::string CardRecords::Format() const {
    std::string out =
        "# kiritou records: every attack fought, by whole battle or practice, attack slot, difficulty and shot type;\n"
        "# whole battles cleared, by difficulty and shot type. Written by the game.\n";
    for (int k = 0; k < kKinds; ++k)
        for (int s = 0; s < kSlots; ++s)
            for (int d = 0; d < kDifficulties; ++d)
                for (int t = 0; t < kShotTypes; ++t) {
                    const Card& c = cards[k][s][d][t];
                    // Untouched entries are left out; Parse starts from the same defaults, so they
                    // come back unchanged.
                    if (c == Card{}) continue;
                    out.append("\n[")
                        .append(kKindNames[k])
                        .append(".")
                        .append(std::to_string(s))
                        .append(".")
                        .append(kDifficultyNames[d])
                        .append(".")
                        .append(kShotNames[t])
                        .append("]\nattempts = ")
                        .append(std::to_string(c.attempts))
                        .append("\ncaptures = ")
                        .append(std::to_string(c.captures))
                        .append("\n");
                    // No line is written for -1, since Parse takes only values from 0 up.
                    if (c.bestTimeLeft >= 0)
                        out.append("best_time_left = ").append(std::to_string(c.bestTimeLeft)).append("\n");
                }
    for (int d = 0; d < kDifficulties; ++d)
        for (int t = 0; t < kShotTypes; ++t) {
            const Clear& c = clears[d][t];
            if (c == Clear{}) continue;
            out.append("\n[clear.")
                .append(kDifficultyNames[d])
                .append(".")
                .append(kShotNames[t])
                .append("]\nruns = ")
                .append(std::to_string(c.runs))
                .append("\nclears = ")
                .append(std::to_string(c.clears))
                .append("\n");
            if (c.fewestLivesLost >= 0)
                out.append("fewest_lives_lost = ").append(std::to_string(c.fewestLivesLost)).append("\n");
        }
    return out;
}

CardRecords CardRecords::Load(const std::string& path) {
    CardRecords records;
    // An empty path means that no records are kept on disk: Load starts empty and Save returns
    // false without a message.
    if (path.empty()) return records;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return records;
    RegularFile file;
    std::vector<unsigned char> bytes;
    std::string error;
    // A file that cannot be opened or read takes the same way as one that does not parse: it is
    // set aside and reported.
    if (!file.Open(path.c_str(), RegularFile::Kind::Settings) || !file.ReadAll(bytes))
        error = file.Why();
    else if (Parse(std::string(bytes.begin(), bytes.end()), records, error))
        return records;
    records = CardRecords{};
    // Set aside rather than overwritten: the player may want to mend it by hand.
    const std::string aside = path + ".damaged";
    // A failed rename does not stop the game, it only changes the message. An earlier .damaged
    // file is replaced.
    std::error_code renamed;
    std::filesystem::rename(path, aside, renamed);
    std::fprintf(stderr, "kiritou: the records in %s are damaged (%s): %s; counting starts again\n", path.c_str(),
                 error.c_str(),
                 renamed ? ("not set aside: " + renamed.message()).c_str() : ("set aside as " + aside).c_str());
    return records;
}

bool CardRecords::Save(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code made;
    // The result is not tested: if the folder is still lacking, the write below fails and reports
    // it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    std::string error;
    if (!AtomicFile::Write(path, Format(), error)) {
        std::fprintf(stderr, "kiritou: records not kept in %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
