// The state trace of kiritou-headless: one JSON object a line, one line a frame, written after
// Game::Update of that frame. The format is described in the README's "Headless runner".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"

class Boss;
class DialogueBox;
class Player;

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // False with a message on stderr when the file cannot be written. With `bulletFrames`,
    // bullets, lasers and familiars are written only on the frames inside one of them (and
    // then also without `withBullets`); every other key on every frame as usual.
    bool Open(const std::string& path, bool withBullets, const std::vector<FrameWindow>& bulletFrames = {});
    bool IsOpen() const { return file != nullptr; }

    // What happened since the last line; it goes into the next line.
    void AddRandom(int max, int value);
    void AddSound(const char* path);

    // `player`, `boss` and `dialogue` are null on frames without a battle.
    void WriteFrame(int frame, int32_t screen, const Player* player, const Boss* boss, const DialogueBox* dialogue);
    // False when a write failed on the way, the final flush and close included.
    bool Close();
    // Why the first failed write failed.
    const std::string& Why() const { return why; }

    // Hooks for platform_hooks::SetRandomObserver / SetSoundObserver; the context is a TraceWriter.
    static void ObserveRandom(int max, int value, void* self);
    static void ObserveSound(const char* path, void* self);

private:
    bool BulletsOn(int frame) const;
    void WritePlayer(const Player& player);
    void WriteBoss(const Boss& boss);
    void WriteDialogue(const DialogueBox& dialogue);
    void WriteBullets(const Boss& boss);
    void WriteLasers(const Boss& boss);
    void WriteFamiliars(const Boss& boss);

    // JSON pieces, appended to `line`; a comma goes before every value but the first of an
    // object or array.
    void Key(const char* name);
    void Int(int64_t value);
    void Float(float value);
    void Bool(bool value);
    void String(std::string& out, const char* text);
    void List(const std::string& items);  // items already joined with commas
    void Begin(char bracket);
    void End(char bracket);
    void Comma();

    std::FILE* file = nullptr;
    bool withBullets = false;
    std::vector<FrameWindow> bulletFrames;  // none: every frame
    void Fail();

    bool failed = false;
    std::string why;
    bool needComma = false;
    std::string line;     // the line being built, reused every frame
    std::string randoms;  // "[max,value]" pairs since the last line, comma-separated
    std::string sounds;   // quoted paths since the last line, comma-separated
};
