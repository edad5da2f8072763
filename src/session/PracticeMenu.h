// The practice pages of the player's menu, over the held frame: the list of attacks with the
// player's record at each, then the shot type and the difficulty; and the result of a practice
// run ("Captured" or "Failed", with the time left). Worked a turn at a time like PlayerMenu.
#pragma once

#include <cstdint>
#include <string>

#include "CardRecords.h"
#include "PlayerMenu.h"

class PracticeMenu {
public:
    enum class Page { List, Shot, Difficulty, Result };
    enum class Outcome { Stay, Start, Leave };
    static constexpr int kSlots = CardRecords::kSlots;

    struct Choice {
        int32_t slot = 0;
        int32_t shotType = 0;
        int32_t difficulty = 1;
        bool operator==(const Choice&) const = default;
    };
    struct Result {
        bool captured = false;
        int32_t timeLeft = 0;
    };

    // The attacks' names as the game writes them (Shift-JIS; empty for the normal attacks).
    void SetNames(const char* const* names);
    // Opens on the list, the last attack practised chosen.
    void OpenList();
    // Shows how the run of `Chosen()` ended.
    void ShowResult(const Result& result);
    // Start: a run of Chosen() begins; Leave: back to the main page.
    Outcome Step(const PlayerMenu::Input& input);
    void Draw(const CardRecords& records, PlayerMenu& fonts) const;

    Page CurrentPage() const { return page; }
    int Cursor() const { return cursor; }
    const Choice& Chosen() const { return choice; }
    void Choose(const Choice& chosen) { choice = chosen; }
    // "Normal attack 3" or the card's name, as the list shows it.
    std::string ShownName(int slot) const;

private:
    Page page = Page::List;
    int cursor = 0;
    Choice choice;
    Result result;
    std::string names[kSlots];
};
