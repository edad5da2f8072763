#include "WavWriter.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "formats/WavHeader.h"

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

}  // namespace

WavWriter::~WavWriter() { Close(); }

// The first failure says why; later ones follow from it.
void WavWriter::Fail() {
    if (!failed) why = std::strerror(errno);
    failed = true;
}

bool WavWriter::Open(const std::string& path, int sampleRate) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "kiritou-headless: cannot write the sound %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    rate = sampleRate;
    dataBytes = 0;
    Header(0);
    return !failed;
}

void WavWriter::Header(uint32_t data) {
    bytes.clear();
    wav::PutHeader(bytes, kChannels, rate, data);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail();
}

void WavWriter::Append(const int16_t* stereo, int frames) {
    if (!file || frames <= 0) return;
    bytes.clear();
    for (int i = 0; i < kChannels * frames; ++i) wav::PutSample(bytes, stereo[i]);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail();
    dataBytes += bytes.size();
}

bool WavWriter::Close() {
    if (!file) return !failed;
    // A WAV file counts its bytes in 32 bits: the header of a longer run (over six hours)
    // declares the whole frames that fit.
    const uint64_t most = (std::numeric_limits<uint32_t>::max() - wav::kHeaderBytes) / (kChannels * kBytesPerSample) *
                          (kChannels * kBytesPerSample);
    const uint32_t data = static_cast<uint32_t>(dataBytes < most ? dataBytes : most);
    if (std::fseek(file, 0, SEEK_SET) != 0) Fail();
    if (!failed) Header(data);
    if (std::fclose(file) != 0) Fail();
    file = nullptr;
    return !failed;
}
