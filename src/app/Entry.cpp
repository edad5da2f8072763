/*
 * Brings the platform up, keeps one Game in static storage and drives it a turn at a time.
 * StartGame fills the shared loop record, RunTurn works on it, RestartGame swaps the Game in it
 * and EndGame clears it; RunGame strings these together for a host that can loop. RunTurn,
 * RunningGame, RestartGame and EndGame use the Game unchecked, so they need a StartGame that
 * returned true.
 */
#include "Entry.h"

#include <cstdio>
#include <new>

#include "Game.h"
#include "Keyboard.h"
#include "Pad.h"
#include "platform.h"

namespace {

// 霧灯綺譚
constexpr char kWindowTitle[] = "\x96\xb6\x93\x94\xe3Y\xe6\x9d";

void ConfigurePlatform() {
    SetRunWhileInactive(1);
    SetWindowResizable(1, 1);
    SetLogFileEnabled(0);
    SetFullScreenResolution(0);
    SetWindowIconResource(103);
    SetWindowTitle(kWindowTitle);
    SetWindowedMode(1);
    SetScreenMode(960, 720, 32, 60);
}

// The Game lives in the entry point's own storage, not on the heap.
alignas(Game) unsigned char gameStorage[sizeof(Game)];

FrameHooks::Turn BeforeTurn(Game& game, const FrameHooks* hooks) {
    if (!hooks || !hooks->beforeTurn) return FrameHooks::Turn::RunFrame;
    return hooks->beforeTurn(game, hooks->context);
}

// The hooks are held by pointer, so the caller's FrameHooks must outlive the loop. frame is the
// number of the next frame to run.
struct Loop {
    Game* game = nullptr;
    const FrameHooks* hooks = nullptr;
    int frame = 1;
};
Loop loop;

}  // namespace

bool StartGame(const LaunchOptions& options, const FrameHooks* hooks) {
    ConfigurePlatform();
    if (PlatformInit() != 0) {
        // Reported rather than silent: a game that cannot open its window has failed.
        const char* why = PlatformLastError();
        std::fprintf(stderr, "kiritou: %s\n", why[0] ? why : "cannot start the platform");
        PlatformEnd();
        return false;
    }
    SetDrawTargetBackBuffer();
    loop.game = new (gameStorage) Game();
    loop.game->practiceSlot = options.practiceSlot;
    if (platform_hooks::PreparesTexts()) loop.game->PrepareTexts();
    loop.hooks = hooks;
    loop.frame = 1;
    return true;
}

// Each turn reads the keys as late as the frame's cost allows, runs the frame and shows it
// at its slot (see FramePacer).
TurnResult RunTurn() {
    Game& game = *loop.game;
    const FrameHooks* hooks = loop.hooks;
    game.pacer.WaitToPoll();
    if (PumpMessages() != 0) return TurnResult::Over;
    FrameHooks::Turn turn = BeforeTurn(game, hooks);
    if (turn == FrameHooks::Turn::End) return TurnResult::Over;
    const int count = turn == FrameHooks::Turn::RunFrame && hooks && hooks->framesThisTurn
                          ? hooks->framesThisTurn(hooks->context)
                          : 1;
    // Each pass clears the one before, so with a count of 4 only the fourth update's drawing
    // reaches the screen. A held turn skips the body and clears nothing.
    for (int i = 0; turn == FrameHooks::Turn::RunFrame && i < count; ++i) {
        if (ClearScreen() != 0) return TurnResult::Over;
        if (hooks && hooks->beforeUpdate) hooks->beforeUpdate(loop.frame, hooks->context);
        bool keepGoing = game.Update();
        // The hook is asked even when the game wants to stop, so it sees the last frame too.
        if (hooks && hooks->afterUpdate && !hooks->afterUpdate(loop.frame, game, keepGoing, hooks->context))
            return TurnResult::Over;
        if (!keepGoing) return TurnResult::Over;
        ++loop.frame;
    }
    if (PresentFrame() != 0) return TurnResult::Over;
    return turn == FrameHooks::Turn::RunFrame ? TurnResult::RanFrame : TurnResult::HeldFrame;
}

Game& RunningGame() { return *loop.game; }

Game& RestartGame(int32_t practiceSlot) {
    loop.game->~Game();
    platform_hooks::ReuseLoadsOfReplacedGame();
    loop.game = new (gameStorage) Game();
    loop.game->practiceSlot = practiceSlot;
    loop.frame = 1;
    // Keyboard and Pad are single instances outside the Game, so a new Game alone would not reset
    // them.
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
    return *loop.game;
}

void EndGame() {
    // The Game is destroyed first, so none of its teardown runs after PlatformEnd.
    loop.game->~Game();
    loop = Loop{};
    PlatformEnd();
}

int RunGame(const LaunchOptions& options, const FrameHooks* hooks) {
    // No EndGame here: on failure StartGame has built no Game and has already called PlatformEnd.
    if (!StartGame(options, hooks)) return 1;
    while (RunTurn() != TurnResult::Over) {
    }
    EndGame();
    return 0;
}
