/*
 * Holds one finished run and the word for how it ended, turns a frame's input into a choice, and
 * draws the page of results. Show copies both in, so Heading and Draw describe the run last given.
 * Step only reports the choice and changes nothing here; acting on it is left to the caller.
 */
#include "RunCard.h"

#include <cstdio>

#include "PanelLook.h"
#include "platform.h"

namespace {

using panel::Grey;
using panel::kDifficulties;
using panel::kShots;
using panel::White;

}  // namespace

void RunCard::Show(const BattleWatch::Run& shown, const std::string& how) {
    run = shown;
    ending = how;
}

RunCard::Outcome RunCard::Step(const PlayerMenu::Input& in, bool restart) const {
    // Tested first, so a restart wins when both inputs come in the same frame.
    if (restart) return Outcome::Restart;
    if (in.decide) return Outcome::Continue;
    return Outcome::Stay;
}

// Any ending other than the two words tested, an empty one included, reads as abandoned.
std::string RunCard::Heading() const {
    if (ending == "cleared") return "Cleared";
    if (ending == "game-over") return "Game over";
    return "Abandoned";
}

void RunCard::Draw(PlayerMenu& fonts, const PracticeMenu& names) const {
    fonts.MakeFonts();
    PlayerMenu::DrawBackdrop();
    const int32_t big = fonts.BigFont(), row = fonts.RowFont(), small = fonts.SmallFont();
    DrawTextWithFont(120, 56, Heading().c_str(), run.cleared ? MakeColor(255, 230, 140) : White(), big, 0, 0);
    const std::string what = std::string(kDifficulties[run.difficulty % 3]) + ", " + kShots[run.shotType % 3] +
                             (run.startSlot > 0 ? ", from slot " + std::to_string(run.startSlot) : std::string());
    DrawTextWithFont(120, 116, what.c_str(), Grey(180), small, 0, 0);
    // Sixty frames count as a second and the remainder is dropped: 7530 frames give 125 seconds,
    // shown as 2:05.
    const int seconds = run.frames / 60;
    char played[32];
    std::snprintf(played, sizeof played, "%d:%02d", seconds / 60, seconds % 60);
    const std::string lines[][2] = {
        {"Reached", std::to_string(run.furthestSlot) + "  " + names.ShownName(run.furthestSlot)},
        {"Time played", played},
        {"Grazes", std::to_string(run.grazes)},
        {"Lives lost", std::to_string(run.livesLost)},
        {"Bombs used", std::to_string(run.bombsUsed)},
    };
    int y = 170;
    for (const auto& line : lines) {
        DrawTextWithFont(120, y, line[0].c_str(), Grey(170), row, 0, 0);
        DrawTextWithFont(340, y, line[1].c_str(), White(), row, 0, 0);
        y += 44;
    }
    // Five rows of 44 pixels have moved y from 170 to 390 by now.
    DrawTextWithFont(120, y, "Captured", Grey(170), row, 0, 0);
    int captured = 0;
    for (int slot = 0; slot < BattleWatch::kSlots; ++slot) {
        if (!run.captured[slot]) continue;
        // Two columns of six, for a battle with every card captured.
        DrawTextWithFont(340 + 270 * (captured / 6), y + 6 + 30 * (captured % 6),
                         (std::to_string(slot) + "  " + names.ShownName(slot)).c_str(), White(), small, 0, 0);
        // Counts captured slots only, so gaps leave no holes: the eighth one drawn has captured at
        // 7 and lands at x 610, y 426.
        ++captured;
    }
    if (captured == 0) DrawTextWithFont(340, y, "none", Grey(150), row, 0, 0);
    DrawTextWithFont(120, 650, "Z go on    R restart", Grey(150), small, 0, 0);
}
