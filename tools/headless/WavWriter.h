// The runner's --audio file: 16-bit stereo PCM in a WAV file, written a block at a time; the
// sizes in the header are filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with a message on stderr when the file cannot be written.
    bool Open(const std::string& path, int rate);
    bool IsOpen() const { return file != nullptr; }
    void Append(const int16_t* stereo, int frames);
    // False when a write failed on the way, the final flush and close included.
    bool Close();
    // Why the first failed write failed.
    const std::string& Why() const { return why; }

private:
    void Header(uint32_t dataBytes);

    std::FILE* file = nullptr;
    int rate = 0;
    uint64_t dataBytes = 0;
    void Fail();

    bool failed = false;
    std::string why;
    std::vector<unsigned char> bytes;  // one block, little-endian
};
