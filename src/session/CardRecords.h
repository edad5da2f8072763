// The player's history with each attack and with whole battles, kept across runs: for every
// attack, difficulty and shot type, apart for whole battles and for practice, how often it was
// fought, how often captured and the most seconds left at a capture; for every difficulty and
// shot type, how many whole battles were played, how many cleared and the fewest lives a clear
// cost. On disk an ini file written whole through AtomicFile; a file that does not read cleanly
// is set aside, never half-trusted.
#pragma once

#include <cstdint>
#include <string>

class CardRecords {
public:
    static constexpr int kSlots = 11;
    static constexpr int kDifficulties = 3;
    static constexpr int kShotTypes = 3;
    static constexpr int32_t kMaxCount = 1000000000;
    static constexpr int32_t kMaxSeconds = 999;

    enum class Kind { Battle, Practice };
    static constexpr int kKinds = 2;

    struct Card {
        int32_t attempts = 0;
        int32_t captures = 0;
        int32_t bestTimeLeft = -1;  // seconds; -1 before the first capture
        bool operator==(const Card&) const = default;
    };
    struct Clear {
        int32_t runs = 0;
        int32_t clears = 0;
        int32_t fewestLivesLost = -1;  // -1 before the first clear
        bool operator==(const Clear&) const = default;
    };

    // Every index is asserted to be in range.
    const Card& CardOf(Kind kind, int slot, int difficulty, int shotType) const;
    const Clear& ClearOf(int difficulty, int shotType) const;
    // One attack fought to its end, or left: `captured` with the seconds it still had.
    void AddAttempt(Kind kind, int slot, int difficulty, int shotType, bool captured, int32_t timeLeft);
    // One whole battle ended: cleared or not, and the lives it cost.
    void AddRun(int difficulty, int shotType, bool cleared, int32_t livesLost);
    bool operator==(const CardRecords&) const = default;

    // The records from a file's text; false, with why in `error`, when any line cannot be used.
    static bool Parse(const std::string& text, CardRecords& out, std::string& error);
    std::string Format() const;

    // Reads the file; none is empty records. A damaged one is renamed to NAME.damaged with one
    // line on stderr, and counting starts again.
    static CardRecords Load(const std::string& path);
    // Writes the file atomically (making its folder); false with one stderr line on failure.
    bool Save(const std::string& path) const;

    static const char* DifficultyName(int difficulty);
    static const char* ShotName(int shotType);

private:
    Card cards[kKinds][kSlots][kDifficulties][kShotTypes] = {};
    Clear clears[kDifficulties][kShotTypes] = {};
};
