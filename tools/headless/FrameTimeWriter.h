// The frame times of kiritou-headless: one line a frame, "FRAME MICROSECONDS", the processor
// time that frame's Game::Update took (logic and drawing into the back buffer), counted on the
// game's thread and the backend's drawing helpers, so that other programs on the machine do
// not show in it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class FrameTimeWriter {
public:
    FrameTimeWriter() = default;
    ~FrameTimeWriter();
    FrameTimeWriter(const FrameTimeWriter&) = delete;
    FrameTimeWriter& operator=(const FrameTimeWriter&) = delete;

    // False with a message on stderr when the file cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return file != nullptr; }

    void Start();                                   // just before Game::Update
    void Stop(int frame);                           // just after it: writes the frame's line
    bool Close();                                   // false when a write failed on the way, the final flush included
    const std::string& Why() const { return why; }  // why the first failed write failed

private:
    static int64_t CpuNanoseconds();
    void Fail();

    std::FILE* file = nullptr;
    bool failed = false;
    std::string why;
    int64_t startedAt = 0;
};
