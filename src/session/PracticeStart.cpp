/*
 * Puts the game at a battle's start with the practice choice filled in, then closes the
 * conversation once play begins.
 */
#include "PracticeStart.h"

#include "app/Game.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"

void PracticeStart::SetUp(Game& game, int32_t slot, int32_t shotType, int32_t difficulty) {
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
    game.practiceSlot = slot;
    game.shotCursor = shotType;
    game.difficultyCursor = difficulty;
    game.screen = Screen::PlayStart;
    // The battle's tune starts from its beginning, as from the menu.
    StopSoundHandle(game.battleMusic);
    game.musicState = 0;
}

bool PracticeStart::LeaveOutTalk(Game& game) {
    // Returning false asks the caller to try again after the next frame, since the battle has not
    // begun.
    if (game.screen != Screen::Play) return false;
    game.dialogue.CloseScript();
    game.dialogue.active = false;
    game.dialogue.mode = -1;
    return true;
}
