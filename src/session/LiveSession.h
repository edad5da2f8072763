// The real game's run around its frames: the keys it plays with (the live keyboard and
// joypad, or a replay's), the replay it writes, the pause, full screen and screenshots.
// None of it changes a frame: the game sees exactly the keys the replay keeps, and while
// paused no frame runs at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "Replay.h"
#include "ReplayRecorder.h"
#include "app/Entry.h"

enum class Screen : int32_t;

class LiveSession {
public:
    struct Settings {
        uint32_t seed = 0;
        int32_t attackSlot = 0;
        std::string version;
        std::string replayFolder;      // where this run's replay goes; empty: none is written
        std::string screenshotFolder;  // where F12 writes; empty: nowhere
        Replay* replay = nullptr;      // played back: its seed and keys; the live keys only stop it
        // For soak tests: once a second and at every new screen, the frame, the rate shown and
        // the screen, a line each.
        std::string frameRateLog;
    };

    static constexpr int kPausedTurnMs = 16;

    explicit LiveSession(const Settings& settings);
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;
    ~LiveSession();

    // Before RunGame: seeds the game's random numbers and starts the replay's file.
    void Begin(std::time_t now);
    const FrameHooks* Hooks() const { return &hooks; }
    // After RunGame: finishes the replay.
    void End();

    int32_t Frames() const { return frames; }
    bool Paused() const { return paused; }

private:
    static FrameHooks::Turn BeforeTurn(Game& game, void* self);
    static void BeforeUpdate(int frame, void* self);
    static bool AfterUpdate(int frame, Game& game, bool keepGoing, void* self);
    static void DisplayLost(void* self);

    FrameHooks::Turn Turn(Game& game);
    void Pause(Game& game);
    void Resume(Game& game);
    void DrawPauseScreen() const;
    void TakeScreenshot() const;
    void LogFrameRate(int frame, const Game& game);

    Settings settings;
    FrameHooks hooks;
    ReplayRecorder recorder;
    char live[256] = {};  // the live keyboard, read every turn
    int livePad = 0;
    char keys[256] = {};  // what the game is given
    int pad = 0;
    int32_t frames = 0;
    Screen screen{};  // the last frame's, to see a battle end
    bool paused = false;
    int32_t pauseFont = -1;
    std::FILE* frameRates = nullptr;
};
