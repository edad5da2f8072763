// Writes the replay of the running game as it goes, so that a crash or a kill keeps the run up
// to a second before it: the lines are appended and flushed to the disk twice a second and at
// the end of every battle, and the closed replay is put in place whole (written beside it and
// renamed over it). The file is written on a thread of its own, so that a slow or failing disk
// never holds a frame up: the game only notes each run of equal frames in a fixed queue.
// Trouble stops the replay where it is, with one line on stderr, never the game.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "InputLine.h"
#include "Replay.h"

class ReplayRecorder {
public:
    static constexpr int kKept = 50;         // replays kept in the folder, the newest
    static constexpr size_t kQueued = 4096;  // runs the writer may fall behind by
    // Every so many frames the run held so far is marked as written: half a second of play.
    static constexpr int32_t kMarkEvery = 30;

    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts a replay in `folder` (made when missing), named by the local date and time of
    // `now`, e.g. 2025-01-31_21-05-09.replay; the oldest beyond the newest kKept are removed.
    void Start(const std::string& folder, const Replay::Header& header, std::time_t now);
    // The keys of each frame, frame after frame from 1. Never waits, allocates nothing.
    void Record(int32_t frame, uint16_t keys, uint16_t pad);
    // Has everything recorded so far written and flushed at once (a battle has ended). Never waits.
    void Flush();
    // Ends the replay after `frames` frames and waits until it is written; says where on stderr,
    // after `ending` ("the display went away") when the run ends by it. How the run ended
    // ("cleared", "failed"), when given, goes into the line before the last.
    void Finish(int32_t frames, const char* ending = nullptr, const Replay::Ended& how = {});
    bool Started() const { return started; }
    // The file written, once Finish has returned; empty when none was.
    const std::string& Path() const { return path; }

    // Whether a file name is one of ours, and the order of two of them, oldest first.
    static bool IsReplayName(const std::string& name);
    static bool Older(const std::string& a, const std::string& b);
    // STAMP.EXT for the first file of a second, STAMP-N.EXT for the Nth.
    static std::string SameSecondName(const std::string& stamp, int n, const char* extension);

private:
    void Write();
    bool Open();
    bool Create(const std::string& bytes);
    void Prune() const;
    void Drain();
    bool Append(const std::string& text);
    void Close();
    void Fail(const std::string& why);
    void Stop(const std::string& why);
    void Push(const InputLine& run);
    void Mark();

    // Shared with the writer.
    InputLine queue[kQueued] = {};
    std::atomic<size_t> head{0};  // written by the game
    std::atomic<size_t> tail{0};  // written by the writer
    std::atomic<bool> finishing{false};
    std::atomic<bool> hurry{false};
    std::atomic<bool> overflowed{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::thread writer;

    // The game's side.
    InputLine current;
    int32_t recorded = 0;  // the last frame recorded
    bool started = false;

    // The writer's side; the game reads them only after joining it.
    std::string folder;
    std::string stamp;  // the date and time the file is named by
    Replay::Header header;
    int32_t frames = 0;
    Replay::Ended how;
    std::string path;
    int file = -1;
    std::string lines;     // the lines of one drain
    int32_t written = 0;   // the frame the lines on the disk go up to
    bool failed = false;   // no replay at all
    bool stopped = false;  // the replay ends early, where its lines on the disk do
};
