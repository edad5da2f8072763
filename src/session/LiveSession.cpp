#include "LiveSession.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <tuple>

#include "DisplayLost.h"
#include "PracticeStart.h"
#include "ReplayRecorder.h"
#include "SettingsFile.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "attacks/AttackTable.h"
#include "platform.h"

namespace {

constexpr int kKeyOne = 2, kKeyR = 19, kKeyK = 37, kKeySpace = 57;  // scan codes
constexpr int kPadDown = 1 << 0, kPadLeft = 1 << 1, kPadRight = 1 << 2, kPadUp = 1 << 3;
constexpr int kButtonA = 1 << 0, kButtonB = 1 << 1;  // the bottom and right face buttons
constexpr char kSample[] = "./dat/se/decition.wav";  // the game's own decide sound, at its volume
constexpr int kSampleVolume = 100;

std::string LocalStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

platform_hooks::PadLayout LayoutOf(const PlayerSettings& s) {
    platform_hooks::PadLayout layout;
    layout.shot = s.padButtons[PlayerSettings::kPadShot];
    layout.bomb = s.padButtons[PlayerSettings::kPadBomb];
    layout.slow = s.padButtons[PlayerSettings::kPadSlow];
    layout.abort = s.padButtons[PlayerSettings::kPadAbort];
    layout.menu = s.padButtons[PlayerSettings::kPadMenu];
    layout.deadZone = s.deadZone;
    return layout;
}

platform_hooks::WindowPlace PlaceOf(const PlayerSettings& s) {
    platform_hooks::WindowPlace place;
    place.width = s.windowWidth;
    place.height = s.windowHeight;
    place.placed = s.windowPlaced;
    place.x = s.windowX;
    place.y = s.windowY;
    place.fullScreen = s.fullScreen;
    return place;
}

}  // namespace

LiveSession::LiveSession(const Settings& s) : settings(s), player(s.player) {
    hooks.context = this;
    hooks.beforeTurn = BeforeTurn;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    hooks.framesThisTurn = FramesThisTurn;
}

LiveSession::~LiveSession() {
    if (frameRates) std::fclose(frameRates);
}

void LiveSession::Begin(std::time_t now) {
    if (!settings.frameRateLog.empty() && !frameRates) {
        frameRates = std::fopen(settings.frameRateLog.c_str(), "w");
        if (!frameRates)
            std::fprintf(stderr, "kiritou: cannot write %s: %s\n", settings.frameRateLog.c_str(), std::strerror(errno));
    }
    const Replay* replay = settings.replay;
    seed = replay ? replay->Head().seed : settings.seed;
    platform_hooks::SetRandomSeed(seed);
    platform_hooks::SetInjectedInput(keys, 0);
    platform_hooks::SetDisplayLostHandler(DisplayLost, this);
    ApplyAll();
    if (replay) {
        if (replay->Head().StartsInBattle()) {
            setUpPending = true;
            PracticeMenu::Choice choice;
            choice.slot = replay->Head().attackSlot;
            choice.shotType = replay->Head().shotType;
            choice.difficulty = replay->Head().difficulty;
            practice.Choose(choice);
        }
        return;
    }
    records = CardRecords::Load(settings.recordsPath);
    if (settings.replayFolder.empty()) {
        std::fprintf(stderr, "kiritou: no replay of this run: neither XDG_DATA_HOME nor HOME names a folder\n");
        return;
    }
    recorder->Start(settings.replayFolder, Replay::Header{settings.version, seed, settings.attackSlot}, now);
}

void LiveSession::End() {
    Replay::Ended how = lastEnding;
    if (practising)
        how = {};
    else if (watch.InBattle())
        how = EndedAs("quit", watch.LastRun());
    recorder->Finish(frames, nullptr, how);
    // A battle under way when the game ends was abandoned: its attack counts as fought.
    if (watch.InBattle()) {
        watch.Abandon(records, Kind());
        recordsChanged = true;
    }
    KeepRecords(nullptr);
    platform_hooks::SetInjectedInput(nullptr, 0);
    platform_hooks::SetDisplayLostHandler(nullptr, nullptr);
    // The window as the player left it: its size and full screen always, its place only once
    // the player has one (a window never moved stays centred).
    const platform_hooks::WindowPlace place = platform_hooks::CurrentWindowPlace();
    if (place.width != player.windowWidth || place.height != player.windowHeight ||
        place.fullScreen != player.fullScreen ||
        (player.windowPlaced && (place.x != player.windowX || place.y != player.windowY))) {
        player.windowWidth = place.width;
        player.windowHeight = place.height;
        player.fullScreen = place.fullScreen;
        settingsChanged = true;
    }
    if (settingsChanged && place.placed) {
        player.windowPlaced = true;
        player.windowX = place.x;
        player.windowY = place.y;
    }
    KeepSettings();
}

void LiveSession::KeepSettings() {
    if (!settingsChanged || settings.settingsPath.empty()) return;
    if (SettingsFile::Save(settings.settingsPath, player)) settingsChanged = false;
}

void LiveSession::ApplyAll() {
    platform_hooks::SetVolumeFactors(player.musicVolume, player.soundVolume);
    platform_hooks::SetPadLayout(LayoutOf(player));
    platform_hooks::SetWindowPlace(PlaceOf(player));
}

// Between frames, on the game's thread: the replay is closed after the last frame that ran.
void LiveSession::DisplayLost(void* context) {
    auto* self = static_cast<LiveSession*>(context);
    self->KeepSettings();
    self->KeepRecords(nullptr);
    self->recorder->Finish(self->frames, "the display went away");
}

FrameHooks::Turn LiveSession::BeforeTurn(Game& game, void* self) { return static_cast<LiveSession*>(self)->Turn(game); }

void LiveSession::BeforeUpdate(int frame, void* context) {
    auto* self = static_cast<LiveSession*>(context);
    self->frames = frame;
    if (Replay* replay = self->Playing()) {
        replay->StateAt(frame, self->keys, self->pad);
    } else {
        // The game reads only its own keys; whatever else is down stays out of the frame and
        // so out of the replay.
        // A key that closed the run's card is the game's again only once let go; on the way
        // to the card's menu frame nothing new reaches the game.
        if (self->cardDue) {
            std::memcpy(self->swallowed, self->live, sizeof self->swallowed);
            self->swallowedPad = self->livePad;
        }
        char down[256];
        for (int k = 0; k < 256; ++k) {
            if (!self->live[k]) self->swallowed[k] = 0;
            down[k] = self->swallowed[k] ? 0 : self->live[k];
        }
        self->swallowedPad &= self->livePad;
        char bound[256];
        self->player.GameKeys(down, bound);
        const InputLine held{frame, frame, InputLine::KeysOf(bound),
                             static_cast<uint16_t>(self->livePad & ~self->swallowedPad)};
        std::memset(self->keys, 0, sizeof self->keys);
        self->pad = 0;
        held.Hold(self->keys, self->pad);
        self->recorder->Record(frame, held.keys, held.pad);
    }
    platform_hooks::SetInjectedInput(self->keys, self->pad);
}

bool LiveSession::AfterUpdate(int frame, Game& game, bool, void* context) {
    auto* self = static_cast<LiveSession*>(context);
    // A battle ended: its replay is on the disk before the next begins.
    if (self->screen == Screen::Play && game.screen != Screen::Play) self->recorder->Flush();
    // The practice battle begins without its conversation: closed before the first battle frame.
    if (self->closeTalk && PracticeStart::LeaveOutTalk(game)) self->closeTalk = false;
    if (self->watching) {
        // The corner on the picture shown; not on the last, which is held clean at the end.
        if (--self->turnFramesLeft == 0 && !self->WatchEnded(game)) self->DrawWatchCorner("");
        return true;
    }
    // The run's card waits for the game's menu: shown over the first frame drawn there.
    if (self->cardDue && self->screen == Screen::Menu) {
        self->cardDue = false;
        self->showCard = true;
    }
    if (!self->settings.replay) self->Watch(game);
    const bool newScreen = self->screen != game.screen;
    self->screen = game.screen;
    if (self->frameRates && (newScreen || frame % 60 == 0)) self->LogFrameRate(frame, game);
    return !self->settings.replay || frame < self->settings.replay->Frames();
}

FrameHooks::Turn LiveSession::Turn(Game& game) {
    menu.MakeFonts();
    if (!namesKnown) {
        namesKnown = true;
        const char* names[CardRecords::kSlots] = {};
        for (int slot = 0; slot < CardRecords::kSlots; ++slot) names[slot] = game.boss.attackTable->Name(slot);
        practice.SetNames(names);
    }
    if (showResult) {
        showResult = false;
        panel = Panel::Practice;
        Pause(game);
    }
    if (showCard) {
        showCard = false;
        panel = Panel::RunCard;
        Pause(game);
    }
    if (setUpPending) {
        setUpPending = false;
        SetUpPractice(game, practice.Chosen());
    }
    const platform_hooks::WindowKeys window = platform_hooks::TakeWindowKeys();
    if (window.fullScreen % 2 == 1) {
        platform_hooks::SetFullScreen(!platform_hooks::FullScreen());
        player.fullScreen = platform_hooks::FullScreen();
        settingsChanged = true;
        menuStale = paused;  // the settings page shows it
    }
    if (window.screenshot > 0) {
        // Writing the PNG takes a few frames' time; the frames after it are not hurried to
        // make it up.
        if (!paused) game.pacer.Pause();
        TakeScreenshot();
        if (!paused) game.pacer.Resume();
    }
    // Read every turn, also while paused, so that nothing tapped meanwhile reaches a frame.
    platform_hooks::ReadLiveInput(live, &livePad);
    if (watching) {
        const FrameHooks::Turn turn = StepWatching(game, window);
        std::memcpy(menuSeen, live, sizeof menuSeen);
        menuSeenPad = livePad;
        return turn;
    }
    if (settings.replay && live[kKeyEscape]) return FrameHooks::Turn::End;
    if (paused) {
        if (!StepMenu(game, window)) return FrameHooks::Turn::End;
    } else if (cardDue) {
        // The turn of the menu's first frame, on the way to the run's card: what is pressed now
        // is the card's, as if it showed already.
        const CardKeys now = CardKeysOf(window);
        cardGoesOn = cardGoesOn || now.goOn;
        cardRestarts = cardRestarts || now.restart;
    } else if (window.pause % 2 == 1 || window.padMenu > 0 || (window.padLost > 0 && game.screen == Screen::Play) ||
               (window.focusLost > 0 && player.pauseOnFocusLoss)) {
        // A joypad pulled out in a battle would leave the ship flying into bullets.
        Pause(game);
    }
    std::memcpy(menuSeen, live, sizeof menuSeen);
    menuSeenPad = livePad;
    if (!paused) return FrameHooks::Turn::RunFrame;
    SleepMilliseconds(kPausedTurnMs);
    return FrameHooks::Turn::HoldFrame;
}

bool LiveSession::StepMenu(Game& game, const platform_hooks::WindowKeys& window) {
    if (panel == Panel::Practice) return StepPractice(game, window);
    if (panel == Panel::Replays) return StepReplays(game, window);
    if (panel == Panel::RunCard) return StepRunCard(game, window);
    const bool binding = menu.WaitingForKey() || menu.WaitingForButton();
    // P, Pause and the joypad's menu button close the menu from any page, except while a key or
    // button is being chosen: then they are what the player pressed.
    if (!binding && (window.pause % 2 == 1 || window.padMenu > 0)) {
        Resume(game);
        return true;
    }
    const PlayerSettings before = player;
    const auto shown = std::make_tuple(menu.CurrentPage(), menu.Cursor(), menu.Column(), menu.WaitingForKey(),
                                       menu.WaitingForButton(), menu.Note());
    const PlayerMenu::Outcome outcome = menu.Step(MenuInput(window.padPressed), player);
    Apply(before);
    if (outcome == PlayerMenu::Outcome::Quit) {
        platform_hooks::ReleaseHeldFrame();
        KeepSettings();
        return false;
    }
    if (outcome == PlayerMenu::Outcome::Resume) {
        Resume(game);
        return true;
    }
    if (outcome == PlayerMenu::Outcome::Restart) {
        Restart(game);
        return true;
    }
    if (outcome == PlayerMenu::Outcome::Replays) {
        OpenReplays();
        DrawMenu();
        return true;
    }
    if (outcome == PlayerMenu::Outcome::Practice) {
        panel = Panel::Practice;
        practice.OpenList();
        DrawMenu();
        return true;
    }
    const auto now = std::make_tuple(menu.CurrentPage(), menu.Cursor(), menu.Column(), menu.WaitingForKey(),
                                     menu.WaitingForButton(), menu.Note());
    if (now != shown || !(player == before) || menuStale) DrawMenu();
    menuStale = false;
    return true;
}

PlayerMenu::Input LiveSession::MenuInput(int padPressed) const {
    auto key = [this](int code) { return live[code] && !menuSeen[code]; };
    auto padEdge = [this](int bit) { return (livePad & bit) && !(menuSeenPad & bit); };
    PlayerMenu::Input in;
    in.up = key(kKeyUp) || padEdge(kPadUp);
    in.down = key(kKeyDown) || padEdge(kPadDown);
    in.left = key(kKeyLeft) || padEdge(kPadLeft);
    in.right = key(kKeyRight) || padEdge(kPadRight);
    in.decide = key(kKeyZ) || key(kKeyEnter) || (padPressed & kButtonA);
    in.back = key(kKeyX) || key(kKeyEscape) || (padPressed & kButtonB);
    for (int code = 1; code < 256 && in.key == 0; ++code)
        if (key(code)) in.key = code;
    for (int button = 0; button < 31 && in.button < 0; ++button)
        if (padPressed & (1 << button)) in.button = button;
    return in;
}

// What the menu changed is heard and seen at once.
void LiveSession::Apply(const PlayerSettings& before) {
    if (player == before) return;
    settingsChanged = true;
    if (player.musicVolume != before.musicVolume || player.soundVolume != before.soundVolume)
        platform_hooks::SetVolumeFactors(player.musicVolume, player.soundVolume);
    if (player.soundVolume != before.soundVolume) {
        if (sample < 0) sample = LoadSoundFile(kSample, 3, -1);
        // Set at every play: a game begun since may share the sound and have set its own.
        SetSoundVolume(kSampleVolume, sample);
        PlaySoundHandle(sample, kPlayOnce, 1);
    }
    if (player.fullScreen != before.fullScreen) platform_hooks::SetFullScreen(player.fullScreen);
    if (player.windowWidth != before.windowWidth || player.windowHeight != before.windowHeight) {
        // A new size is centred again, so that a larger window does not reach past the desktop.
        player.windowPlaced = false;
        platform_hooks::SetWindowPlace(PlaceOf(player));
    }
    const platform_hooks::PadLayout layout = LayoutOf(player), was = LayoutOf(before);
    if (std::memcmp(&layout, &was, sizeof layout) != 0) platform_hooks::SetPadLayout(layout);
}

void LiveSession::Pause(Game& game) {
    paused = true;
    game.pacer.Pause();
    platform_hooks::PauseSound(true);
    // The frame as the game drew it stays aside: the menu is drawn over a copy, and a
    // screenshot taken meanwhile is the game's frame, not the menu.
    platform_hooks::HoldFrame();
    menu.Open(platform_hooks::LargestWindowScale());
    DrawMenu();
}

void LiveSession::Resume(Game& game) {
    paused = false;
    panel = Panel::Player;
    platform_hooks::ReleaseHeldFrame();
    KeepSettings();
    platform_hooks::PauseSound(false);
    game.pacer.Resume();
    // The first frame after the pause sees the keys as they are held now; a key tapped during
    // the pause, even just before it ended, was never held by the game.
    platform_hooks::ReadLiveInput(live, &livePad);
}

// The held frame, dimmed, with the menu over it.
void LiveSession::DrawMenu() {
    platform_hooks::SaveDrawState();
    platform_hooks::ShowHeldFrame();
    if (panel == Panel::Practice)
        practice.Draw(records, menu);
    else if (panel == Panel::Replays)
        replays.Draw(menu);
    else if (panel == Panel::RunCard)
        card.Draw(menu, practice);
    else
        menu.Draw(player);
    platform_hooks::RestoreDrawState();
}

CardRecords::Kind LiveSession::Kind() const {
    return practising || settings.attackSlot > 0 ? CardRecords::Kind::Practice : CardRecords::Kind::Battle;
}

const char* LiveSession::Ending(const BattleWatch::Run& run) const {
    if (run.cleared) return "cleared";
    return run.gameOver ? "game-over" : "abandoned";
}

// A practice replay's header names its shot type and difficulty; a run's that began on the
// title does not, and the ending names those of its last battle.
Replay::Ended LiveSession::EndedAs(const char* how, const BattleWatch::Run& run) const {
    if (practising) return Replay::Ended{how};
    return Replay::Ended{how, run.shotType, run.difficulty};
}

// What the frame did to the card history; kept on the disk when a battle ends.
void LiveSession::Watch(Game& game) {
    const BattleWatch::Seen seen = watch.Observe(BattleWatch::Look(game), records, Kind());
    if (seen.attackEnded || seen.runEnded) recordsChanged = true;
    if (seen.runEnded) lastEnding = EndedAs(Ending(watch.LastRun()), watch.LastRun());
    if (practising && (seen.attackEnded || seen.runEnded)) {
        EndPractice(game, seen);
        return;
    }
    if (seen.runEnded) {
        KeepRecords(&game);
        lastRun = watch.LastRun();
        runKnown = true;
        card.Show(lastRun, lastEnding.how);
        cardDue = true;
    }
}

// Writing waits for the disk: the frames after it are not hurried to make it up.
void LiveSession::KeepRecords(Game* game) {
    if (!recordsChanged || settings.recordsPath.empty()) return;
    if (game && !paused) game->pacer.Pause();
    if (records.Save(settings.recordsPath)) recordsChanged = false;
    if (game && !paused) game->pacer.Resume();
}

// --- practice ---------------------------------------------------------------------------

bool LiveSession::StepPractice(Game& game, const platform_hooks::WindowKeys& window) {
    // The result waits for Z or X: the battle behind it is over.
    if (!practiceEnded && (window.pause % 2 == 1 || window.padMenu > 0)) {
        panel = Panel::Player;
        Resume(game);
        return true;
    }
    const auto shown = std::make_tuple(practice.CurrentPage(), practice.Cursor());
    const PracticeMenu::Outcome outcome = practice.Step(MenuInput(window.padPressed));
    if (outcome == PracticeMenu::Outcome::Start) {
        StartPractice(game);
        return true;
    }
    if (outcome == PracticeMenu::Outcome::Leave) {
        if (practiceEnded) LeavePractice(game);
        panel = Panel::Player;
        menu.Open(platform_hooks::LargestWindowScale());
        DrawMenu();
        return true;
    }
    if (std::make_tuple(practice.CurrentPage(), practice.Cursor()) != shown || menuStale) DrawMenu();
    menuStale = false;
    return true;
}

// The run under way ends where it is: a battle is abandoned, its replay closed.
void LiveSession::EndRunHere(Game& game) {
    const Replay::Ended how = watch.InBattle() ? EndedAs("abandoned", watch.LastRun()) : lastEnding;
    if (watch.InBattle()) {
        watch.Abandon(records, Kind());
        recordsChanged = true;
    }
    KeepRecords(&game);
    if (recorder->Started()) recorder->Finish(frames, nullptr, how);
    lastEnding = {};
}

// A fresh run in a new game, with a seed and a replay of its own; a battle under way is left.
void LiveSession::StartPractice(Game& game) {
    EndRunHere(game);
    const PracticeMenu::Choice& choice = practice.Chosen();
    Game& fresh = FreshGame(game, choice.slot);
    seed = std::random_device{}();
    platform_hooks::SetRandomSeed(seed);
    recorder = std::make_unique<ReplayRecorder>();
    if (!settings.replayFolder.empty())
        recorder->Start(settings.replayFolder,
                        Replay::Header{settings.version, seed, choice.slot, true, choice.shotType, choice.difficulty},
                        std::time(nullptr));
    SetUpPractice(fresh, choice);
    practising = true;
    practiceEnded = false;
    panel = Panel::Player;
    Resume(fresh);
}

// A practice replay, started with the program, finds the game the same.
void LiveSession::SetUpPractice(Game& game, const PracticeMenu::Choice& choice) {
    PracticeStart::SetUp(game, choice.slot, choice.shotType, choice.difficulty);
    closeTalk = true;
}

// The practised attack is over (or the battle was left): the frame is held with the result.
void LiveSession::EndPractice(Game& game, const BattleWatch::Seen& seen) {
    const bool captured = seen.attackEnded && seen.captured;
    if (watch.InBattle()) watch.Abandon(records, Kind());
    practising = false;
    practiceEnded = true;
    recorder->Finish(frames, nullptr, Replay::Ended{captured ? "captured" : "failed"});
    KeepRecords(&game);
    PracticeMenu::Result result;
    result.captured = captured;
    result.timeLeft = seen.attackEnded ? seen.timeLeft : 0;
    practice.ShowResult(result);
    showResult = true;
}

// Back to the game's own screens: a new game from its title, with a replay of its own, so
// that what is played next is recorded as any run from the program's start.
void LiveSession::LeavePractice(Game& game) {
    practiceEnded = false;
    NewGameFromTitle(game).pacer.Pause();  // the menu still shows
}

// A new game as the program starts one, with a new seed and a replay of its own.
Game& LiveSession::NewGameFromTitle(Game& old) {
    Game& fresh = FreshGame(old, settings.attackSlot);
    seed = std::random_device{}();
    platform_hooks::SetRandomSeed(seed);
    recorder = std::make_unique<ReplayRecorder>();
    if (!settings.replayFolder.empty())
        recorder->Start(settings.replayFolder, Replay::Header{settings.version, seed, settings.attackSlot},
                        std::time(nullptr));
    return fresh;
}

// A new Game in place of the old, as the program starts one: a run begun in it plays as its
// replay, started with the program, does (the attacks keep what they drew from battle to
// battle). Its frames count from 1 again.
Game& LiveSession::FreshGame(Game& old, int32_t practiceSlot) {
    StopSoundHandle(old.menuMusic);
    StopSoundHandle(old.battleMusic);
    Game& fresh = RestartGame(practiceSlot);
    cardDue = false;  // the run it was for is gone
    cardGoesOn = cardRestarts = false;
    lastEnding = {};
    frames = 0;
    screen = Screen::Boot;
    return fresh;
}

// --- the end of a run, and Restart -----------------------------------------------------

LiveSession::CardKeys LiveSession::CardKeysOf(const platform_hooks::WindowKeys& window) const {
    const PlayerMenu::Input in = MenuInput(window.padPressed);
    // Any key that leaves a page goes on: X and P as well as Z.
    return CardKeys{in.decide || in.back || window.pause % 2 == 1 || window.padMenu > 0,
                    live[kKeyR] && !menuSeen[kKeyR]};
}

// The game's frames wait until the player has seen it.
bool LiveSession::StepRunCard(Game& game, const platform_hooks::WindowKeys& window) {
    const CardKeys pressed = CardKeysOf(window);
    PlayerMenu::Input in;
    in.decide = pressed.goOn || cardGoesOn;
    const bool restart = pressed.restart || cardRestarts;
    cardGoesOn = cardRestarts = false;
    switch (card.Step(in, restart)) {
        case RunCard::Outcome::Continue:
            Resume(game);
            std::memcpy(swallowed, live, sizeof swallowed);
            swallowedPad = livePad;
            break;
        case RunCard::Outcome::Restart:
            RestartRun(game, lastRun.startSlot, lastRun.shotType, lastRun.difficulty);
            break;
        case RunCard::Outcome::Stay:
            if (menuStale) DrawMenu();
            menuStale = false;
            break;
    }
    return true;
}

// The run under way, or the last one, again: a practice run as practice, a battle from where
// it started.
void LiveSession::Restart(Game& game) {
    if (practising || practiceEnded) {
        StartPractice(game);
    } else if (watch.InBattle()) {
        const BattleWatch::Run now = watch.LastRun();
        RestartRun(game, now.startSlot, now.shotType, now.difficulty);
    } else if (runKnown) {
        RestartRun(game, lastRun.startSlot, lastRun.shotType, lastRun.difficulty);
    }
}

// A fresh run with a new seed and a replay of its own, straight in the battle.
void LiveSession::RestartRun(Game& game, int32_t slot, int32_t shotType, int32_t difficulty) {
    EndRunHere(game);
    Game& fresh = FreshGame(game, slot);
    seed = std::random_device{}();
    platform_hooks::SetRandomSeed(seed);
    recorder = std::make_unique<ReplayRecorder>();
    if (!settings.replayFolder.empty())
        recorder->Start(settings.replayFolder,
                        Replay::Header{settings.version, seed, slot, false, shotType, difficulty, true},
                        std::time(nullptr));
    PracticeMenu::Choice choice;
    choice.slot = slot;
    choice.shotType = shotType;
    choice.difficulty = difficulty;
    SetUpPractice(fresh, choice);
    practising = false;
    practiceEnded = false;
    Resume(fresh);
}

// --- replays ----------------------------------------------------------------------------

void LiveSession::OpenReplays() {
    panel = Panel::Replays;
    replays.Open(ReplayList::Read(settings.replayFolder, settings.version));
}

bool LiveSession::StepReplays(Game& game, const platform_hooks::WindowKeys& window) {
    if (window.pause % 2 == 1 || window.padMenu > 0) {
        Resume(game);
        return true;
    }
    ReplayMenu::Input in;
    in.menu = MenuInput(window.padPressed);
    in.keep = live[kKeyK] && !menuSeen[kKeyK];
    const auto shown = std::make_tuple(replays.Cursor(), replays.Note());
    switch (replays.Step(in)) {
        case ReplayMenu::Outcome::Leave:
            panel = Panel::Player;
            menu.Open(platform_hooks::LargestWindowScale());
            DrawMenu();
            return true;
        case ReplayMenu::Outcome::Watch:
            StartWatching(game);
            return true;
        case ReplayMenu::Outcome::Keep: {
            std::string error;
            const int at = replays.Cursor();
            if (ReplayList::Keep(settings.replayFolder, *replays.Chosen(), error)) {
                OpenReplays();
                for (int i = 0; i < at; ++i) replays.Step(ReplayMenu::Input{{.down = true}, false});
                replays.SetNote("Kept: the newest-fifty clearing leaves it alone");
            } else {
                replays.SetNote(error);
            }
            DrawMenu();
            return true;
        }
        case ReplayMenu::Outcome::Stay:
            break;
    }
    if (std::make_tuple(replays.Cursor(), replays.Note()) != shown || menuStale) DrawMenu();
    menuStale = false;
    return true;
}

// The replay plays in a new game, as the program that recorded it started; what was under way
// ends here.
void LiveSession::StartWatching(Game& game) {
    std::string error;
    if (!watched.Load(replays.Chosen()->path, settings.version, error)) {
        replays.SetNote(error.substr(0, 80));
        DrawMenu();
        return;
    }
    EndRunHere(game);
    practising = false;
    practiceEnded = false;
    const Replay::Header& head = watched.Head();
    Game& fresh = FreshGame(game, head.attackSlot);
    platform_hooks::SetRandomSeed(head.seed);
    if (head.StartsInBattle()) {
        PracticeMenu::Choice choice;
        choice.slot = head.attackSlot;
        choice.shotType = head.shotType;
        choice.difficulty = head.difficulty;
        SetUpPractice(fresh, choice);
    }
    watching = true;
    watchSpeed = 1;
    watchHeld = false;
    Resume(fresh);
}

bool LiveSession::WatchEnded(const Game& game) const {
    // A run quit from the game's menu ends the program on its last frame: watching stops before.
    return frames >= watched.Frames() || game.quitCountdown == 1;
}

int LiveSession::FramesThisTurn(void* context) {
    auto* self = static_cast<LiveSession*>(context);
    if (!self->watching) return 1;
    const Game& game = RunningGame();
    int count = std::min(self->watchSpeed, self->watched.Frames() - self->frames);
    if (game.quitCountdown > 1) count = std::min(count, game.quitCountdown - 1);
    self->turnFramesLeft = std::max(count, 1);
    return self->turnFramesLeft;
}

// Escape goes back to the list; Space or P pauses; left and right, or 1 to 4, set the speed.
FrameHooks::Turn LiveSession::StepWatching(Game& game, const platform_hooks::WindowKeys& window) {
    auto pressed = [this](int code) { return live[code] && !menuSeen[code]; };
    if (pressed(kKeyEscape)) {
        StopWatching(game);
        return FrameHooks::Turn::HoldFrame;
    }
    const int before = watchSpeed;
    if (pressed(kKeyRight) || pressed(kKeyUp)) watchSpeed = std::min(watchSpeed * 2, 8);
    if (pressed(kKeyLeft) || pressed(kKeyDown)) watchSpeed = std::max(watchSpeed / 2, 1);
    for (int n = 0; n < 4; ++n)
        if (pressed(kKeyOne + n)) watchSpeed = 1 << n;
    if (watchSpeed != before) game.pacer.SetFramesPerSlot(watchSpeed);
    const bool ended = WatchEnded(game);
    const bool wasHeld = watchHeld;
    if (window.pause % 2 == 1 || pressed(kKeySpace)) watchHeld = !watchHeld;
    if (ended || watchHeld) {
        if (!wasHeld && !heldShown) {
            game.pacer.Pause();
            platform_hooks::PauseSound(true);
            platform_hooks::HoldFrame();
            heldShown = true;
        }
        DrawWatchCorner(ended ? "end" : "paused");
        SleepMilliseconds(kPausedTurnMs);
        return FrameHooks::Turn::HoldFrame;
    }
    if (heldShown) {
        heldShown = false;
        platform_hooks::ReleaseHeldFrame();
        platform_hooks::PauseSound(false);
        game.pacer.Resume();
    }
    return FrameHooks::Turn::RunFrame;
}

// Back to the list, with a new game behind it as the program starts one, and its own replay.
void LiveSession::StopWatching(Game& game) {
    watching = false;
    if (!heldShown) platform_hooks::HoldFrame();
    heldShown = false;
    platform_hooks::PauseSound(false);
    Game& fresh = NewGameFromTitle(game);
    const int at = replays.Cursor();
    OpenReplays();
    for (int i = 0; i < at; ++i) replays.Step(ReplayMenu::Input{{.down = true}, false});
    paused = true;
    fresh.pacer.Pause();
    platform_hooks::PauseSound(true);
    menu.Open(platform_hooks::LargestWindowScale());
    DrawMenu();
}

// The frame and the speed in the bottom right corner, over the picture: on the side board
// under its lantern, where the board writes nothing and no bullet flies.
void LiveSession::DrawWatchCorner(const char* state) {
    constexpr int kLeft = 684, kTop = 652, kRight = 956, kBottom = 716;
    platform_hooks::SaveDrawState();
    if (watchHeld || state[0]) platform_hooks::ShowHeldFrame();
    SetClipArea(0, 0, 960, 720);
    SetBlendMode(kBlendAlpha, 200);
    DrawRectangle(kLeft, kTop, kRight, kBottom, MakeColor(0, 0, 0), 1);
    SetBlendMode(kBlendNone, 0);
    char line[96];
    std::snprintf(line, sizeof line, "\x81\x7e%d  %d / %d %s", watchSpeed, frames, watched.Frames(), state);
    DrawTextWithFont(kLeft + 12, kTop + 6, line, MakeColor(255, 255, 255), menu.SmallFont(), 0, 0);
    DrawTextWithFont(kLeft + 12, kTop + 34, "Esc list  Space pause  \x81\xa9\x81\xa8", MakeColor(170, 170, 170),
                     menu.SmallFont(), 0, 0);
    platform_hooks::RestoreDrawState();
}

void LiveSession::LogFrameRate(int frame, const Game& game) {
    std::fprintf(frameRates, "%d %.1f %d\n", frame, static_cast<double>(game.pacer.Fps()),
                 static_cast<int>(game.screen));
    std::fflush(frameRates);
}

void LiveSession::TakeScreenshot() const {
    namespace fs = std::filesystem;
    const std::string& folder = settings.screenshotFolder;
    if (folder.empty()) {
        std::fprintf(stderr, "kiritou: no screenshot: neither XDG_PICTURES_DIR nor HOME names a folder\n");
        return;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "kiritou: no screenshot: cannot make the folder %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return;
    }
    const std::string stamp = std::string("kiritou-").append(LocalStamp(std::time(nullptr)));
    fs::path path;
    for (int n = 1; n == 1 || fs::exists(path, error); ++n)
        path = fs::path(folder) / ReplayRecorder::SameSecondName(stamp, n, ".png");
    if (platform_hooks::SaveScreenshot(path.c_str()))
        std::fprintf(stderr, "kiritou: frame %d%s saved as %s\n", frames, paused ? " (paused)" : "", path.c_str());
}
