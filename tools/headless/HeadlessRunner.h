// Runs the real game loop with injected input, taking screenshots after chosen frames.
#pragma once

#include <cstdint>
#include <vector>

#include "FrameTimeWriter.h"
#include "InputScript.h"
#include "Options.h"
#include "TraceWriter.h"
#include "WavWriter.h"
#include "app/Entry.h"
#include "session/Replay.h"

class HeadlessRunner {
public:
    // The keys come from `replay` when there is one, else from `script`.
    HeadlessRunner(const Options& options, const InputScript& script, Replay* replay);
    // The program's exit status: 0 when the frames ran or the game ended by itself.
    int Run();

private:
    static void BeforeUpdate(int frame, void* self);
    static bool AfterUpdate(int frame, class Game& game, bool keepGoing, void* self);
    static FrameHooks::Turn BeforeTurn(class Game& game, void* self);
    void Trace(int frame, const Game& game);
    void KeepShipAlive(Game& game) const;
    void RecordAudio();

    const Options& options;
    const InputScript& script;
    Replay* replay;
    char keys[256] = {};
    int padBits = 0;
    int lastFrame = 0;
    bool practiceSetUp = false;  // a practice replay's battle was begun
    bool talkLeftOut = false;
    bool endedByItself = false;
    bool screenshotFailed = false;
    TraceWriter trace;
    FrameTimeWriter frameTimes;
    WavWriter audio;
    std::vector<int16_t> audioBlock;  // one frame of the mix
    int32_t screenAtStart = 0;        // the screen when the current frame began
};
