// How a practice run begins, the one way for the game, its replays and the headless runner:
// before the run's first frame the game is put where its own menus leave it at a battle's
// start, with the attack, shot type and difficulty chosen and nothing held from before; once
// the battle has begun its conversation is left out.
#pragma once

#include <cstdint>

class Game;

class PracticeStart {
public:
    static void SetUp(Game& game, int32_t slot, int32_t shotType, int32_t difficulty);
    // After each frame from SetUp on: true once the battle has begun and its conversation
    // was closed (the frame that starts the battle), when nothing more is to be done.
    static bool LeaveOutTalk(Game& game);
};
