// The real game's run around its frames: the keys it plays with (the live keyboard and
// joypad, or a replay's), the replay it writes, the player's menu and settings, full screen
// and screenshots. None of it changes a frame: the game sees exactly the keys the replay
// keeps, each bound key as its action's own, and while the menu shows no frame runs at all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "BattleWatch.h"
#include "CardRecords.h"
#include "PlayerMenu.h"
#include "PlayerSettings.h"
#include "PracticeMenu.h"
#include "Replay.h"
#include "ReplayMenu.h"
#include "ReplayRecorder.h"
#include "RunCard.h"
#include "app/Entry.h"
#include "platform.h"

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
        PlayerSettings player;         // as read at start
        std::string settingsPath;      // where the menu keeps them; empty: nowhere
        std::string recordsPath;       // the card history, read at Begin; empty: none is kept
        // For soak tests: once a second and at every new screen, the frame, the rate shown and
        // the screen, a line each.
        std::string frameRateLog;
    };

    static constexpr int kPausedTurnMs = 16;

    explicit LiveSession(const Settings& settings);
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;
    ~LiveSession();

    // Before RunGame: seeds the game's random numbers, starts the replay's file and gives the
    // platform the player's volumes, joypad layout and window.
    void Begin(std::time_t now);
    const FrameHooks* Hooks() const { return &hooks; }
    // After RunGame: finishes the replay and keeps what the player changed, the window's
    // size and full screen included.
    void End();

    int32_t Frames() const { return frames; }
    bool Paused() const { return paused; }
    const PlayerSettings& Player() const { return player; }
    const PlayerMenu& Menu() const { return menu; }
    const CardRecords& Records() const { return records; }
    const PracticeMenu& Practice() const { return practice; }
    const ReplayMenu& Replays() const { return replays; }
    const RunCard& Card() const { return card; }
    bool Watching() const { return watching; }
    int WatchSpeed() const { return watchSpeed; }
    // The seed of the run under way (a practice run has its own).
    uint32_t Seed() const { return seed; }

private:
    static FrameHooks::Turn BeforeTurn(Game& game, void* self);
    static void BeforeUpdate(int frame, void* self);
    static bool AfterUpdate(int frame, Game& game, bool keepGoing, void* self);
    static void DisplayLost(void* self);
    static int FramesThisTurn(void* self);

    FrameHooks::Turn Turn(Game& game);
    void Pause(Game& game);
    void Resume(Game& game);
    // One turn of the open menu; false when the player quits.
    bool StepMenu(Game& game, const platform_hooks::WindowKeys& window);
    PlayerMenu::Input MenuInput(int padPressed) const;
    void Apply(const PlayerSettings& before);
    void ApplyAll();
    void DrawMenu();
    void KeepSettings();
    void TakeScreenshot() const;
    void LogFrameRate(int frame, const Game& game);
    void Watch(Game& game);
    void KeepRecords(Game* game);
    CardRecords::Kind Kind() const;
    const char* Ending(const BattleWatch::Run& run) const;
    Replay::Ended EndedAs(const char* how, const BattleWatch::Run& run) const;
    bool StepPractice(Game& game, const platform_hooks::WindowKeys& window);
    void StartPractice(Game& game);
    void SetUpPractice(Game& game, const PracticeMenu::Choice& choice);
    void EndPractice(Game& game, const BattleWatch::Seen& seen);
    void LeavePractice(Game& game);
    void EndRunHere(Game& game);
    Game& FreshGame(Game& old, int32_t practiceSlot);
    Game& NewGameFromTitle(Game& old);
    struct CardKeys {
        bool goOn = false;
        bool restart = false;
    };
    CardKeys CardKeysOf(const platform_hooks::WindowKeys& window) const;
    bool StepRunCard(Game& game, const platform_hooks::WindowKeys& window);
    void Restart(Game& game);
    void RestartRun(Game& game, int32_t slot, int32_t shotType, int32_t difficulty);
    bool StepReplays(Game& game, const platform_hooks::WindowKeys& window);
    void OpenReplays();
    void StartWatching(Game& game);
    FrameHooks::Turn StepWatching(Game& game, const platform_hooks::WindowKeys& window);
    void StopWatching(Game& game);
    bool WatchEnded(const Game& game) const;
    void DrawWatchCorner(const char* state);
    Replay* Playing() { return settings.replay ? settings.replay : (watching ? &watched : nullptr); }

    Settings settings;
    FrameHooks hooks;
    std::unique_ptr<ReplayRecorder> recorder = std::make_unique<ReplayRecorder>();
    std::FILE* frameRates = nullptr;
    PlayerSettings player;
    PlayerMenu menu;
    CardRecords records;
    BattleWatch watch;
    // How the last battle of the replay being written ended; none when the run was quit
    // before any ended.
    Replay::Ended lastEnding;
    PracticeMenu practice;     // the practice pages, and the run they started
    ReplayMenu replays;        // the list of replays
    Replay watched;            // the one watched in the window
    RunCard card;              // the end of a run, over the game's menu
    BattleWatch::Run lastRun;  // the run that ended last, for Restart

    char live[256] = {};       // the live keyboard, read every turn
    char keys[256] = {};       // what the game is given
    char menuSeen[256] = {};   // the keys down at the menu's last turn, so it sees only new presses
    char swallowed[256] = {};  // the keys that closed the run's card, kept from the game until let go
    int livePad = 0;
    int swallowedPad = 0;  // the joypad's buttons kept from the game as the keys above
    int pad = 0;
    int menuSeenPad = 0;
    int32_t frames = 0;
    Screen screen{};      // the last frame's, to see a battle end
    int32_t sample = -1;  // played when the sound volume changes
    enum class Panel { Player, Practice, Replays, RunCard };
    Panel panel = Panel::Player;
    uint32_t seed = 0;
    int watchSpeed = 1;
    int turnFramesLeft = 0;  // frames of this turn still to run; the corner is drawn on the last

    bool paused = false;
    bool settingsChanged = false;
    bool menuStale = false;  // to be drawn again though the menu itself did not change
    bool recordsChanged = false;
    bool setUpPending = false;   // a replay begun in its battle is put there before frame 1
    bool closeTalk = false;      // the battle's conversation is left out after its first frame
    bool practising = false;     // a practice run is under way
    bool practiceEnded = false;  // its battle is held at the end, the result shown
    bool showResult = false;     // the next turn holds the frame and shows the result
    bool namesKnown = false;
    bool watching = false;
    bool watchHeld = false;  // the picture is held: paused by the player, or at the end
    bool heldShown = false;  // the watched picture is held aside for the corner to be drawn over
    bool cardDue = false;    // a run has ended: its card shows once the game's menu is drawn
    // Pressed on the way to the card, for it: it goes on, or restarts, as soon as it shows.
    bool cardGoesOn = false;
    bool cardRestarts = false;
    bool showCard = false;  // the next turn holds the frame and shows the run's card
    bool runKnown = false;  // a run has ended that Restart can start again
};
