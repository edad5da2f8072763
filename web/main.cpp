// The game in a browser page: the desktop game's own frames and session (replays, pause,
// screenshots), run from the browser's animation frames instead of a loop that sleeps. The page
// (web/page.js) starts it once the player has pressed a key or clicked, as browsers start sound
// only then; its files are preloaded under /dat, its replays kept in the browser's storage.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Entry.h"
#include "app/Game.h"
#include "platform.h"
#include "session/GameVersion.h"
#include "session/LiveSession.h"
#include "session/Replay.h"
#include "session/UserFolders.h"

namespace {

// A screen slower than 60 Hz gets the frames it is behind by in one callback, a few at most:
// the pacer itself gives up a stall longer than its window.
constexpr int kMostFramesPerCallback = 4;
// The test mode plays on a virtual clock as fast as it can, yielding to the page this often.
constexpr double kVirtualSliceMs = 12.0;
// Frame costs of a whole battle and more: each Game::Update's time, drawing included.
constexpr int kMostCosts = 1 << 16;

// The browser's loop outlives main, so what it uses is not on main's stack.
Replay replay;
alignas(LiveSession) unsigned char sessionStorage[sizeof(LiveSession)];
LiveSession* session = nullptr;
bool virtualClock = false;
bool invincible = false;
bool running = false;
float costs[kMostCosts] = {};
int costCount = 0;
double frameStart = 0.0;

// The session's hooks, with each game frame's cost taken around Game::Update as the headless
// runner's --frame-times takes it, and the test mode's invincible ship.
FrameHooks hooks;
const FrameHooks* sessionHooks = nullptr;

FrameHooks::Turn BeforeTurn(Game& game, void*) {
    if (!sessionHooks->beforeTurn) return FrameHooks::Turn::RunFrame;
    return sessionHooks->beforeTurn(game, sessionHooks->context);
}

void BeforeUpdate(int frame, void*) {
    if (sessionHooks->beforeUpdate) sessionHooks->beforeUpdate(frame, sessionHooks->context);
    frameStart = emscripten_get_now();
}

bool AfterUpdate(int frame, Game& game, bool keepGoing, void*) {
    if (costCount < kMostCosts) costs[costCount++] = static_cast<float>(emscripten_get_now() - frameStart);
    // The Game hands a hit to the next frame's Player::Update; one that never arrives costs no life.
    if (invincible && game.bossResult == kDrivePlayerHit) game.bossResult = kDriveNothing;
    return !sessionHooks->afterUpdate || sessionHooks->afterUpdate(frame, game, keepGoing, sessionHooks->context);
}

void Finish() {
    emscripten_cancel_main_loop();
    running = false;
    PresentFrame();
    EM_ASM({
        if (Module.gameFinishing) Module.gameFinishing();
    });
    EndGame();
    session->End();
    EM_ASM({
        if (Module.gameEnded) Module.gameEnded();
    });
}

// One turn; false when the loop is over.
bool Turn(bool& ranFrame) {
    const TurnResult result = RunTurn();
    ranFrame = result == TurnResult::RanFrame;
    return result != TurnResult::Over;
}

// Called at every animation frame of the page; the pacer's fixed schedule decides whether a
// game frame runs, so the game keeps 60 frames a second on a screen of any rate.
void AnimationFrame() {
    bool ranFrame = false;
    if (virtualClock) {
        const double start = emscripten_get_now();
        while (emscripten_get_now() - start < kVirtualSliceMs)
            if (!Turn(ranFrame)) return Finish();
        return;
    }
    Game& game = RunningGame();
    for (int n = 0; n < kMostFramesPerCallback && game.pacer.Due(NowMilliseconds()); ++n) {
        if (!Turn(ranFrame)) return Finish();
        if (!ranFrame) break;  // held (paused): one turn a callback
    }
}

}  // namespace

extern "C" {

// The page is going away: the replay of this run is finished so that the page can keep it.
EMSCRIPTEN_KEEPALIVE void kiritou_end_run() {
    if (running) Finish();
}

// A hidden page gets no animation frames; its time is a pause, not frames to make up.
EMSCRIPTEN_KEEPALIVE void kiritou_page_hidden(int hidden) {
    // The player's own pause holds the pacer already, and lets it go itself.
    if (!running || session->Paused()) return;
    if (hidden) {
        RunningGame().pacer.Pause();
    } else {
        RunningGame().pacer.Resume();
    }
}

// What the page's tests look at while the game runs: the screen, the ship and its shots.
EMSCRIPTEN_KEEPALIVE int kiritou_screen() { return running ? static_cast<int>(RunningGame().screen) : -1; }
EMSCRIPTEN_KEEPALIVE float kiritou_ship_x() { return running ? RunningGame().player.x : 0.0f; }
EMSCRIPTEN_KEEPALIVE float kiritou_ship_y() { return running ? RunningGame().player.y : 0.0f; }
EMSCRIPTEN_KEEPALIVE int kiritou_shots_flying() {
    if (!running) return 0;
    int flying = 0;
    for (int i = 0; i < Player::kShotCount; ++i) flying += RunningGame().player.shots[i].active > 0 ? 1 : 0;
    return flying;
}

EMSCRIPTEN_KEEPALIVE const float* kiritou_frame_costs() { return costs; }
EMSCRIPTEN_KEEPALIVE int kiritou_frame_cost_count() { return costCount; }

}  // extern "C"

// kiritou [--attack N] [--replay FILE], as the page passes them; for tests also
// --virtual-clock (as fast as it goes, the clock of the headless runner) and --invincible.
int main(int argc, char** argv) {
    // Emscripten's file mask starts as 0777, which leaves every file the game writes (a
    // replay, a screenshot) unreadable by the page: the usual one instead.
    ::umask(022);
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--virtual-clock") == 0) {
            virtualClock = true;
            continue;
        }
        if (std::strcmp(argv[i], "--invincible") == 0) {
            invincible = true;
            continue;
        }
        args.push_back(argv[i]);
    }
    LaunchOptions options;
    std::string error;
    if (!CommandLine::Parse(static_cast<int>(args.size()), args.data(), options, error)) {
        std::fprintf(stderr, "kiritou: %s\n", error.c_str());
        return CommandLine::kBadUsage;
    }
    if (!options.replayFile.empty()) {
        if (!replay.Load(options.replayFile, GameVersion(), error)) {
            std::fprintf(stderr, "kiritou: %s\n", error.c_str());
            return CommandLine::kBadUsage;
        }
        options.practiceSlot = replay.Head().attackSlot;
    }

    LiveSession::Settings settings;
    settings.seed = std::random_device{}();
    settings.attackSlot = options.practiceSlot;
    settings.version = GameVersion();
    settings.replayFolder = UserFolders::Replays();
    settings.screenshotFolder = "/tmp/screenshots";  // the page hands each one to the player
    settings.replay = options.replayFile.empty() ? nullptr : &replay;
    session = new (sessionStorage) LiveSession(settings);
    session->Begin(std::time(nullptr));
    platform_hooks::SetVirtualClock(virtualClock);
    sessionHooks = session->Hooks();
    hooks.beforeTurn = BeforeTurn;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    if (!StartGame(options, &hooks)) {
        session->End();
        return 1;
    }
    running = true;
    // 0: at the page's animation frames. The page's own script goes on after main returns.
    emscripten_set_main_loop(AnimationFrame, 0, 0);
    return 0;
}
