#include "HeadlessRunner.h"

#include <cstdio>

#include "app/Entry.h"
#include "platform.h"

HeadlessRunner::HeadlessRunner(const Options& o, const InputScript& s) : options(o), script(s) {}

void HeadlessRunner::BeforeUpdate(int frame, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    self->script.StateAt(frame, self->keys, self->padBits);
    platform_hooks::SetInjectedInput(self->keys, self->padBits);
}

bool HeadlessRunner::AfterUpdate(int frame, Game&, bool keepGoing, void* context) {
    auto* self = static_cast<HeadlessRunner*>(context);
    self->lastFrame = frame;
    for (const Screenshot& shot : self->options.screenshots)
        if (shot.frame == frame && !platform_hooks::SaveScreenshot(shot.path.c_str())) self->screenshotFailed = true;
    if (!keepGoing && frame < self->options.frames) self->endedByItself = true;
    return frame < self->options.frames;
}

int HeadlessRunner::Run() {
    platform_hooks::SetHeadless(true);
    platform_hooks::SetRandomSeed(options.seed);
    platform_hooks::SetInjectedInput(keys, 0);  // no real keyboard, also before frame 1
    FrameHooks hooks;
    hooks.context = this;
    hooks.beforeUpdate = BeforeUpdate;
    hooks.afterUpdate = AfterUpdate;
    int status = RunGame(&hooks);
    platform_hooks::SetInjectedInput(nullptr, 0);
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
