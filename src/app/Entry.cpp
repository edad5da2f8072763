#include "Entry.h"

#include <cstdio>
#include <new>

#include "Game.h"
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

// Each turn reads the keys as late as the frame's cost allows, runs the frame and shows it
// at its slot (see FramePacer).
void RunLoop(Game& game, const FrameHooks* hooks) {
    for (int frame = 1;;) {
        game.pacer.WaitToPoll();
        if (PumpMessages() != 0) return;
        FrameHooks::Turn turn = BeforeTurn(game, hooks);
        if (turn == FrameHooks::Turn::End) return;
        if (turn == FrameHooks::Turn::RunFrame) {
            if (ClearScreen() != 0) return;
            if (hooks && hooks->beforeUpdate) hooks->beforeUpdate(frame, hooks->context);
            bool keepGoing = game.Update();
            if (hooks && hooks->afterUpdate && !hooks->afterUpdate(frame, game, keepGoing, hooks->context)) return;
            if (!keepGoing) return;
            ++frame;
        }
        if (PresentFrame() != 0) return;
    }
}

}  // namespace

int RunGame(const LaunchOptions& options, const FrameHooks* hooks) {
    ConfigurePlatform();
    if (PlatformInit() != 0) {
        // Reported rather than silent: a game that cannot open its window has failed.
        const char* why = PlatformLastError();
        std::fprintf(stderr, "kiritou: %s\n", why[0] ? why : "cannot start the platform");
        PlatformEnd();
        return 1;
    }
    SetDrawTargetBackBuffer();
    Game* game = new (gameStorage) Game();
    game->practiceSlot = options.practiceSlot;
    RunLoop(*game, hooks);
    game->~Game();
    PlatformEnd();
    return 0;
}
