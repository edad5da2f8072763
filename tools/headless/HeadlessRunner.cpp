#include "HeadlessRunner.h"

#include <csignal>
#include <cstdio>

#include "app/Entry.h"
#include "app/Game.h"
#include "platform.h"
#include "session/PracticeStart.h"

namespace {

// A signal that asks the run to end: the frame under way finishes, the files are completed and
// closed, and the status says that the run was cut short. A second one ends the run at once.
volatile std::sig_atomic_t interruptedBy = 0;

void OnInterrupt(int signal) {
    if (interruptedBy != 0) {
        struct sigaction fallBack {};
        fallBack.sa_handler = SIG_DFL;
        sigaction(signal, &fallBack, nullptr);
        raise(signal);
        return;
    }
    interruptedBy = signal;
}

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Before the platform starts, so that SDL leaves these signals to us.
void CatchInterrupts() {
    interruptedBy = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kInterrupts) sigaction(signal, &action, nullptr);
}

void ReleaseInterrupts() {
    struct sigaction fallBack {};
    fallBack.sa_handler = SIG_DFL;
    for (int signal : kInterrupts) sigaction(signal, &fallBack, nullptr);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
    }
    return "a signal";
}

// The mixer's rate over the virtual clock's 60 frames a second.
constexpr int kAudioRate = 44100;
constexpr int kAudioFramesPerFrame = kAudioRate / 60;
// A run cut short by a signal ends with 128 + the signal, as the shell reports it.
constexpr int kInterruptedStatus = 128;

}  // namespace

HeadlessRunner::HeadlessRunner(const Options& o, const InputScript& s, Replay* r) : options(o), script(s), replay(r) {}

void HeadlessRunner::BeforeUpdate(int frame, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    if (self->replay) {
        self->replay->StateAt(frame, self->keys, self->padBits);
    } else {
        self->script.StateAt(frame, self->keys, self->padBits);
    }
    platform_hooks::SetInjectedInput(self->keys, self->padBits);
    self->frameTimes.Start();  // last, so that only Game::Update is counted
}

// A practice or restarted run's replay begins in its battle, as the game began it.
FrameHooks::Turn HeadlessRunner::BeforeTurn(Game& game, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    if (self->replay && self->replay->Head().StartsInBattle() && self->lastFrame == 0 && !self->practiceSetUp) {
        const Replay::Header& head = self->replay->Head();
        PracticeStart::SetUp(game, head.attackSlot, head.shotType, head.difficulty);
        self->practiceSetUp = true;
        self->talkLeftOut = false;
    }
    return FrameHooks::Turn::RunFrame;
}

bool HeadlessRunner::AfterUpdate(int frame, Game& game, bool keepGoing, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    if (self->practiceSetUp && !self->talkLeftOut) self->talkLeftOut = PracticeStart::LeaveOutTalk(game);
    self->frameTimes.Stop(frame);
    self->lastFrame = frame;
    self->Trace(frame, game);
    self->RecordAudio();
    if (self->options.invincible) self->KeepShipAlive(game);
    for (const Screenshot& shot : self->options.screenshots)
        if (shot.frame == frame && !platform_hooks::SaveScreenshot(shot.path.c_str())) self->screenshotFailed = true;
    if (!keepGoing && frame < self->options.frames) self->endedByItself = true;
    return frame < self->options.frames && interruptedBy == 0;
}

// A battle exists on the frames that begin on PlayStart or Play: from the frame that starts the
// battle through the frame that leaves it, so no line shows a battle not yet started.
void HeadlessRunner::Trace(int frame, const Game& game) {
    bool battle = screenAtStart >= static_cast<int32_t>(Screen::PlayStart);
    screenAtStart = static_cast<int32_t>(game.screen);
    trace.WriteFrame(frame, screenAtStart, battle ? &game.player : nullptr, battle ? &game.boss : nullptr,
                     battle ? &game.dialogue : nullptr);
}

// The Game hands bossResult to the next frame's Player::Update; a hit that never arrives
// costs no life, while the bullet that touched the ship has already vanished as usual.
void HeadlessRunner::KeepShipAlive(Game& game) const {
    if (game.bossResult == kDrivePlayerHit) game.bossResult = kDriveNothing;
}

// What the game started during this frame sounds from the start of the frame's block.
void HeadlessRunner::RecordAudio() {
    if (!audio.IsOpen()) return;
    platform_hooks::MixCapturedAudio(audioBlock.data(), kAudioFramesPerFrame);
    audio.Append(audioBlock.data(), kAudioFramesPerFrame);
}

int HeadlessRunner::Run() {
    if (!options.traceFile.empty() && !trace.Open(options.traceFile, options.traceBullets, options.bulletFrames))
        return 1;
    if (!options.audioFile.empty()) {
        if (!audio.Open(options.audioFile, kAudioRate)) return 1;
        audioBlock.assign(2 * kAudioFramesPerFrame, 0);
    }
    platform_hooks::SetAudioCapture(audio.IsOpen());
    if (!options.frameTimesFile.empty() && !frameTimes.Open(options.frameTimesFile)) return 1;
    if (trace.IsOpen()) {
        platform_hooks::SetRandomObserver(TraceWriter::ObserveRandom, &trace);
        platform_hooks::SetSoundObserver(TraceWriter::ObserveSound, &trace);
    }
    platform_hooks::SetHeadless(true);
    platform_hooks::SetPlainDrawing(options.plainDrawing);
    platform_hooks::SetRandomSeed(options.seed);
    platform_hooks::SetInjectedInput(keys, 0);  // no real keyboard, also before frame 1
    CatchInterrupts();
    FrameHooks hooks;
    hooks.context = this;
    hooks.beforeTurn = BeforeTurn;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    int status = RunGame(options.launch, &hooks);
    const int interrupted = interruptedBy;
    ReleaseInterrupts();
    platform_hooks::SetInjectedInput(nullptr, 0);
    platform_hooks::SetRandomObserver(nullptr, nullptr);
    platform_hooks::SetSoundObserver(nullptr, nullptr);
    platform_hooks::SetAudioCapture(false);
    if (!trace.Close()) {
        std::fprintf(stderr, "kiritou-headless: cannot write the trace %s: %s\n", options.traceFile.c_str(),
                     trace.Why().c_str());
        if (status == 0) status = 1;
    }
    if (!frameTimes.Close()) {
        std::fprintf(stderr, "kiritou-headless: cannot write the frame times %s: %s\n", options.frameTimesFile.c_str(),
                     frameTimes.Why().c_str());
        if (status == 0) status = 1;
    }
    if (!audio.Close()) {
        std::fprintf(stderr, "kiritou-headless: cannot write the sound %s: %s\n", options.audioFile.c_str(),
                     audio.Why().c_str());
        if (status == 0) status = 1;
    }
    if (interrupted != 0) {
        std::fprintf(stderr, "kiritou-headless: interrupted by %s after frame %d of %d\n", SignalName(interrupted),
                     lastFrame, options.frames);
        return kInterruptedStatus + interrupted;
    }
    if (status != 0) return status;
    if (endedByItself)
        std::fprintf(stderr, "kiritou-headless: the game ended by itself after frame %d of %d\n", lastFrame,
                     options.frames);
    for (const Screenshot& shot : options.screenshots)
        if (shot.frame > lastFrame)
            std::fprintf(stderr, "kiritou-headless: no screenshot %s: frame %d was never reached\n", shot.path.c_str(),
                         shot.frame);
    if (screenshotFailed) return 1;
    return 0;
}
