#pragma once

#include "LaunchOptions.h"

class Game;

// What a runner may do around each frame of the real loop. Frames count from 1, the first
// Game::Update.
struct FrameHooks {
    enum class Turn { RunFrame, HoldFrame, End };

    void* context = nullptr;
    // At the start of every turn of the loop, after the previous frame was shown. HoldFrame runs
    // no frame this turn and keeps the back buffer as it is (a pause); End leaves the loop.
    Turn (*beforeTurn)(Game& game, void* context) = nullptr;
    void (*beforeUpdate)(int frame, void* context) = nullptr;
    // Returns false to stop the loop after this frame.
    bool (*afterUpdate)(int frame, Game& game, bool keepGoing, void* context) = nullptr;
};

// The program: platform set-up, one Game, the frame loop, teardown. Returns the exit status.
int RunGame(const LaunchOptions& options, const FrameHooks* hooks);
