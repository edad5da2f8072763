#pragma once

#include "FramePacer.h"

// The root object: every screen, resource and battle object of the run.
class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Update();  // one frame; false ends the program

    FramePacer pacer;
};
