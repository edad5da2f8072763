/*
 * Leads from the list of attacks through shot type to difficulty, and shows the result page after
 * a run. One cursor serves the three choosing pages, while the choice keeps what was decided, so
 * each page opens on the last decision. Step alone moves between the choosing pages and tells the
 * caller when to start or leave; Draw changes nothing in the menu. After a run the caller passes
 * its outcome to ShowResult, from where the same choice can be started again.
 */
#include "PracticeMenu.h"

#include <algorithm>

#include "PanelLook.h"
#include "platform.h"

namespace {

using panel::Grey;
using panel::White;

// Shift-JIS bytes. The letter b is written \x62 because a plain b after \x83 is a hex digit and
// would be read as part of that escape.
constexpr const char* kShotNames[CardRecords::kShotTypes] = {
    "\x83z\x81[\x83~\x83\x93\x83O\x83V\x83\x87\x83\x62\x83g",       // ホーミングショット
    "\x83t\x83H\x81[\x83\x8f\x81[\x83h\x83V\x83\x87\x83\x62\x83g",  // フォーワードショット
    "\x83\x8f\x83\x43\x83h\x83V\x83\x87\x83\x62\x83g",              // ワイドショット
};
constexpr const char* kDifficultyNames[CardRecords::kDifficulties] = {"Easy", "Normal", "Hard"};
constexpr char kPracticeJapanese[] = "\x97\xfb\x8f\x4b";  // 練習
constexpr char kHint[] = "\x81\xaa\x81\xab choose    Z decide    X back";

Colour RowColour(bool chosen) { return chosen ? White() : Grey(150); }

}  // namespace

void PracticeMenu::SetNames(const char* const* given) {
    // A null entry becomes an empty name, which ShownName then treats as a normal attack.
    for (int i = 0; i < kSlots; ++i) names[i] = given[i] ? given[i] : "";
}

std::string PracticeMenu::ShownName(int slot) const {
    if (!names[slot].empty()) return names[slot];
    // Unnamed attacks are numbered by counting the empty names up to and including this slot. If
    // slots 0 and 2 are empty and slot 1 has a name, slot 2 is "Normal attack 2".
    int normal = 0;
    for (int i = 0; i <= slot; ++i)
        if (names[i].empty()) ++normal;
    return "Normal attack " + std::to_string(normal);
}

void PracticeMenu::OpenList() {
    page = Page::List;
    // Puts the cursor back on the attack last decided on, also when coming back from the shot type
    // or the result.
    cursor = choice.slot;
}

void PracticeMenu::ShowResult(const Result& shown) {
    result = shown;
    page = Page::Result;
    cursor = 0;
}

PracticeMenu::Outcome PracticeMenu::Step(const PlayerMenu::Input& in) {
    // The result page has no rows, so it is dealt with before the cursor moves. Deciding starts
    // the unchanged choice again.
    if (page == Page::Result) {
        if (in.decide) return Outcome::Start;
        if (in.back) OpenList();
        return Outcome::Stay;
    }
    const int rows = page == Page::List ? kSlots
                                        : (page == Page::Shot ? CardRecords::kShotTypes : CardRecords::kDifficulties);
    // The cursor stops at both ends instead of wrapping. It moves before the buttons are looked
    // at, so down and decide in one turn choose the new row.
    if (in.up && cursor > 0) --cursor;
    if (in.down && cursor < rows - 1) ++cursor;
    switch (page) {
        case Page::List:
            if (in.back) return Outcome::Leave;
            if (in.decide) {
                // The row must be stored before the cursor is reused for the shot type.
                choice.slot = cursor;
                page = Page::Shot;
                cursor = choice.shotType;
            }
            break;
        case Page::Shot:
            // Back is tested before decide, so it wins when both are pressed. The row under the
            // cursor is then dropped and the earlier shot type stays chosen.
            if (in.back) {
                OpenList();
            } else if (in.decide) {
                choice.shotType = cursor;
                page = Page::Difficulty;
                cursor = choice.difficulty;
            }
            break;
        case Page::Difficulty:
            if (in.back) {
                page = Page::Shot;
                cursor = choice.shotType;
            } else if (in.decide) {
                choice.difficulty = cursor;
                // The page stays on Difficulty; it changes only when the caller opens the list or
                // shows a result.
                return Outcome::Start;
            }
            break;
        case Page::Result:
            break;
    }
    return Outcome::Stay;
}

void PracticeMenu::Draw(const CardRecords& records, PlayerMenu& fonts) const {
    // The font handles are -1 until they are made, so this must come before they are read below.
    fonts.MakeFonts();
    PlayerMenu::DrawBackdrop();
    const int32_t big = fonts.BigFont(), row = fonts.RowFont(), small = fonts.SmallFont();
    DrawTextWithFont(120, 56, page == Page::Result ? "Result" : "Practice", White(), big, 0, 0);
    DrawTextWithFont(120, 116, kPracticeJapanese, Grey(180), small, 0, 0);
    // Records are held per difficulty and shot type, so the heading says which pair the list's
    // counts belong to. Both values index the name tables here, so a choice set through Choose
    // must already be in range.
    const std::string kept = std::string("Records: ") + kDifficultyNames[choice.difficulty] + ", " +
                             kShotNames[choice.shotType];
    switch (page) {
        case Page::List:
            DrawTextWithFont(440, 128, kept.c_str(), Grey(150), small, 0, 0);
            for (int i = 0; i < kSlots; ++i) {
                // Rows are 42 pixels apart: row 0 is at 160 and row 11 at 622, the last that would
                // start above the hint at 650.
                const int y = 160 + 42 * i;
                const bool chosen = i == cursor;
                const CardRecords::Card& card = records.CardOf(CardRecords::Kind::Practice, i, choice.difficulty,
                                                               choice.shotType);
                DrawTextWithFont(120, y, std::to_string(i).c_str(), RowColour(chosen), row, 0, 0);
                DrawTextWithFont(170, y, ShownName(i).c_str(), RowColour(chosen), row, 0, 0);
                const std::string score = std::to_string(card.captures) + " / " + std::to_string(card.attempts);
                DrawTextWithFont(740, y, score.c_str(), RowColour(chosen), row, 0, 0);
            }
            DrawTextWithFont(120, 650, kHint, Grey(150), small, 0, 0);
            break;
        case Page::Shot:
        case Page::Difficulty: {
            const bool shot = page == Page::Shot;
            DrawTextWithFont(120, 160, ShownName(choice.slot).c_str(), Grey(200), row, 0, 0);
            DrawTextWithFont(120, 210, shot ? "Shot type" : "Difficulty", Grey(150), small, 0, 0);
            // Three is the length of both name tables. Each row is set 25 pixels further right and
            // 90 lower, giving (200, 260), (225, 350) and (250, 440).
            for (int i = 0; i < 3; ++i)
                DrawTextWithFont(200 + 25 * i, 260 + 90 * i, shot ? kShotNames[i] : kDifficultyNames[i],
                                 RowColour(i == cursor), big, 0, 0);
            DrawTextWithFont(120, 650, kHint, Grey(150), small, 0, 0);
            break;
        }
        case Page::Result: {
            DrawTextWithFont(120, 170, ShownName(choice.slot).c_str(), Grey(200), row, 0, 0);
            DrawTextWithFont(
                120, 210,
                (std::string(kDifficultyNames[choice.difficulty]) + ", " + kShotNames[choice.shotType]).c_str(),
                Grey(150), small, 0, 0);
            DrawTextWithFont(200, 280, result.captured ? "Captured" : "Failed",
                             result.captured ? MakeColor(255, 230, 140) : Grey(200), big, 0, 0);
            DrawTextWithFont(520, 300,
                             result.captured ? "\x95\xdf\x8a\x6c" : "\x8e\xb8\x94\x73",  // 捕獲 / 失敗
                             Grey(180), small, 0, 0);
            // A negative time is shown as 0.
            const std::string left = "Time left: " + std::to_string(std::max(result.timeLeft, 0)) + " s";
            DrawTextWithFont(200, 370, left.c_str(), White(), row, 0, 0);
            const CardRecords::Card& card = records.CardOf(CardRecords::Kind::Practice, choice.slot, choice.difficulty,
                                                           choice.shotType);
            std::string record = "Record: " + std::to_string(card.captures) + " / " + std::to_string(card.attempts);
            // A negative best time is left out, so only the counts are shown; 0 seconds left still
            // counts as a time.
            if (card.bestTimeLeft >= 0) record += "    best time left " + std::to_string(card.bestTimeLeft) + " s";
            DrawTextWithFont(200, 420, record.c_str(), Grey(180), row, 0, 0);
            DrawTextWithFont(120, 650, "Z try again    X back to the list", Grey(150), small, 0, 0);
            break;
        }
    }
}
