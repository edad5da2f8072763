#include "LiveSession.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "DisplayLost.h"
#include "ReplayRecorder.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#include "platform.h"

namespace {

constexpr char kMeiryo[] =
    "\x83\x81\x83"
    "C\x83\x8a\x83I";                                                // メイリオ
constexpr char kPausedJapanese[] = "\x88\xea\x8e\x9e\x92\xe2\x8e~";  // 一時停止
constexpr char kPausedEnglish[] = "Paused";
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 720;
constexpr int kDimming = 160;  // opacity of the black laid over the paused frame
constexpr int kPauseFontSize = 64;

std::string LocalStamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

}  // namespace

LiveSession::LiveSession(const Settings& s) : settings(s) {
    hooks.context = this;
    hooks.beforeTurn = BeforeTurn;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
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
    const uint32_t seed = replay ? replay->Head().seed : settings.seed;
    platform_hooks::SetRandomSeed(seed);
    platform_hooks::SetInjectedInput(keys, 0);
    platform_hooks::SetDisplayLostHandler(DisplayLost, this);
    if (replay) return;
    if (settings.replayFolder.empty()) {
        std::fprintf(stderr, "kiritou: no replay of this run: neither XDG_DATA_HOME nor HOME names a folder\n");
        return;
    }
    recorder.Start(settings.replayFolder, Replay::Header{settings.version, seed, settings.attackSlot}, now);
}

void LiveSession::End() {
    recorder.Finish(frames);
    platform_hooks::SetInjectedInput(nullptr, 0);
    platform_hooks::SetDisplayLostHandler(nullptr, nullptr);
}

// Between frames, on the game's thread: the replay is closed after the last frame that ran.
void LiveSession::DisplayLost(void* context) {
    static_cast<LiveSession*>(context)->recorder.Finish(static_cast<LiveSession*>(context)->frames,
                                                        "the display went away");
}

FrameHooks::Turn LiveSession::BeforeTurn(Game& game, void* self) { return static_cast<LiveSession*>(self)->Turn(game); }

void LiveSession::BeforeUpdate(int frame, void* context) {
    auto* self = static_cast<LiveSession*>(context);
    self->frames = frame;
    if (self->settings.replay) {
        self->settings.replay->StateAt(frame, self->keys, self->pad);
    } else {
        // The game reads only its own keys; whatever else is down stays out of the frame and
        // so out of the replay.
        const InputLine held{frame, frame, InputLine::KeysOf(self->live), static_cast<uint16_t>(self->livePad)};
        std::memset(self->keys, 0, sizeof self->keys);
        self->pad = 0;
        held.Hold(self->keys, self->pad);
        self->recorder.Record(frame, held.keys, held.pad);
    }
    platform_hooks::SetInjectedInput(self->keys, self->pad);
}

bool LiveSession::AfterUpdate(int frame, Game& game, bool, void* context) {
    auto* self = static_cast<LiveSession*>(context);
    // A battle ended: its replay is on the disk before the next begins.
    if (self->screen == Screen::Play && game.screen != Screen::Play) self->recorder.Flush();
    const bool newScreen = self->screen != game.screen;
    self->screen = game.screen;
    if (self->frameRates && (newScreen || frame % 60 == 0)) self->LogFrameRate(frame, game);
    return !self->settings.replay || frame < self->settings.replay->Frames();
}

FrameHooks::Turn LiveSession::Turn(Game& game) {
    if (pauseFont < 0) pauseFont = CreateTextFont(kMeiryo, kPauseFontSize, 3, 3, -1, -1, 0, -1);
    const platform_hooks::WindowKeys window = platform_hooks::TakeWindowKeys();
    if (window.fullScreen % 2 == 1) platform_hooks::SetFullScreen(!platform_hooks::FullScreen());
    if (window.screenshot > 0) {
        // Writing the PNG takes a few frames' time; the frames after it are not hurried to
        // make it up.
        if (!paused) game.pacer.Pause();
        TakeScreenshot();
        if (!paused) game.pacer.Resume();
    }
    // Read every turn, also while paused, so that nothing tapped meanwhile reaches a frame.
    platform_hooks::ReadLiveInput(live, &livePad);
    if (settings.replay && live[kKeyEscape]) return FrameHooks::Turn::End;
    if (window.pause % 2 == 1) {
        if (paused) {
            Resume(game);
        } else {
            Pause(game);
        }
    }
    if (!paused) return FrameHooks::Turn::RunFrame;
    SleepMilliseconds(kPausedTurnMs);
    return FrameHooks::Turn::HoldFrame;
}

void LiveSession::Pause(Game& game) {
    paused = true;
    game.pacer.Pause();
    platform_hooks::PauseSound(true);
    DrawPauseScreen();
}

void LiveSession::Resume(Game& game) {
    paused = false;
    platform_hooks::PauseSound(false);
    game.pacer.Resume();
    // The first frame after the pause sees the keys as they are held now; a key tapped during
    // the pause, even just before it ended, was never held by the game.
    platform_hooks::ReadLiveInput(live, &livePad);
}

// The frame the pause stopped at stays in the back buffer, dimmed, with the word over it.
void LiveSession::DrawPauseScreen() const {
    platform_hooks::SaveDrawState();
    SetClipArea(0, 0, kScreenWidth, kScreenHeight);
    SetBlendMode(kBlendAlpha, kDimming);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
    SetBlendMode(kBlendNone, 0);
    DrawTextWithFont(352, 280, kPausedJapanese, MakeColor(255, 255, 255), pauseFont, 0, 0);
    DrawTextWithFont(370, 370, kPausedEnglish, MakeColor(255, 255, 255), pauseFont, 0, 0);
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
