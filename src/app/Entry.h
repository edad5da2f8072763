#pragma once

#include <cstdint>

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
    // How many frames a turn that runs frames runs (a replay watched faster), the picture of
    // the last shown; nullptr or 1: one.
    int (*framesThisTurn)(void* context) = nullptr;
};

// The program: platform set-up, one Game, the frame loop, teardown. Returns the exit status.
int RunGame(const LaunchOptions& options, const FrameHooks* hooks);

// The same program a turn at a time, for a host that calls the game back instead of looping
// (the browser's animation frames): StartGame (false when the platform failed, said on
// stderr), RunTurn until it says the loop is over, EndGame.
bool StartGame(const LaunchOptions& options, const FrameHooks* hooks);
// One turn of the loop: the keys read, the hooks asked, at most one frame run and shown.
enum class TurnResult { RanFrame, HeldFrame, Over };
TurnResult RunTurn();
Game& RunningGame();
// Puts a new Game in place of the running one, as the program starts it, its frames counted
// from 1 again: a replay watched in the window begins from the same state its run did.
// Between turns only.
Game& RestartGame(int32_t practiceSlot);
void EndGame();
