// The card shown over the game's menu when a run ends (a clear, a game over, Escape): how far
// it came, the time played, grazes, lives lost, bombs used and the cards captured in it. Z (or
// any key that leaves a page) goes on to the menu, R restarts the run.
#pragma once

#include <string>

#include "BattleWatch.h"
#include "PlayerMenu.h"
#include "PracticeMenu.h"

class RunCard {
public:
    enum class Outcome { Stay, Continue, Restart };

    void Show(const BattleWatch::Run& run, const std::string& ending);
    Outcome Step(const PlayerMenu::Input& input, bool restart) const;
    // The attacks are named as the list of practice names them.
    void Draw(PlayerMenu& fonts, const PracticeMenu& names) const;

    const BattleWatch::Run& Shown() const { return run; }
    // "Cleared", "Game over" or "Abandoned".
    std::string Heading() const;

private:
    BattleWatch::Run run;
    std::string ending;
};
