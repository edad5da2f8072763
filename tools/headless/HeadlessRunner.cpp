#include "HeadlessRunner.h"

#include <cstdio>

#include "app/Entry.h"
#include "app/Game.h"
#include "platform.h"

HeadlessRunner::HeadlessRunner(const Options& o, const InputScript& s) : options(o), script(s) {}

void HeadlessRunner::BeforeUpdate(int frame, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    self->script.StateAt(frame, self->keys, self->padBits);
    platform_hooks::SetInjectedInput(self->keys, self->padBits);
}

bool HeadlessRunner::AfterUpdate(int frame, Game& game, bool keepGoing, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    self->lastFrame = frame;
    self->Trace(frame, game);
    if (self->options.invincible) self->KeepShipAlive(game);
    for (const Screenshot& shot : self->options.screenshots)
        if (shot.frame == frame && !platform_hooks::SaveScreenshot(shot.path.c_str())) self->screenshotFailed = true;
    if (!keepGoing && frame < self->options.frames) self->endedByItself = true;
    return frame < self->options.frames;
}

// A battle exists on the frames that begin on PlayStart or Play: from the frame that starts the
// battle through the frame that leaves it, so no line shows a battle not yet started.
void HeadlessRunner::Trace(int frame, const Game& game) {
    bool battle = screenAtStart >= static_cast<int32_t>(Screen::PlayStart);
    screenAtStart = static_cast<int32_t>(game.screen);
    trace.WriteFrame(frame, screenAtStart, battle ? &game.player : nullptr, battle ? &game.boss : nullptr);
}

// The Game hands bossResult to the next frame's Player::Update; a hit that never arrives
// costs no life, while the bullet that touched the ship has already vanished as usual.
void HeadlessRunner::KeepShipAlive(Game& game) const {
    if (game.bossResult == 1) game.bossResult = 0;
}

int HeadlessRunner::Run() {
    if (!options.traceFile.empty() && !trace.Open(options.traceFile, options.traceBullets)) return 1;
    if (trace.IsOpen()) {
        platform_hooks::SetRandomObserver(TraceWriter::ObserveRandom, &trace);
        platform_hooks::SetSoundObserver(TraceWriter::ObserveSound, &trace);
    }
    platform_hooks::SetHeadless(true);
    platform_hooks::SetRandomSeed(options.seed);
    platform_hooks::SetInjectedInput(keys, 0);  // no real keyboard, also before frame 1
    FrameHooks hooks;
    hooks.context = this;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    int status = RunGame(options.launch, &hooks);
    platform_hooks::SetInjectedInput(nullptr, 0);
    platform_hooks::SetRandomObserver(nullptr, nullptr);
    platform_hooks::SetSoundObserver(nullptr, nullptr);
    if (!trace.Close()) {
        std::fprintf(stderr, "kiritou-headless: writing the trace %s failed\n", options.traceFile.c_str());
        if (status == 0) status = 1;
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
