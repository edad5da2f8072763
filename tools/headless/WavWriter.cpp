#include "WavWriter.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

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
    PutTag(bytes, "RIFF");
    Put32(bytes, kHeaderBytes - 8 + data);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, kChannels);
    Put32(bytes, static_cast<uint32_t>(rate));
    Put32(bytes, static_cast<uint32_t>(rate * kChannels * kBytesPerSample));
    Put16(bytes, kChannels * kBytesPerSample);
    Put16(bytes, 8 * kBytesPerSample);
    PutTag(bytes, "data");
    Put32(bytes, data);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail();
}

void WavWriter::Append(const int16_t* stereo, int frames) {
    if (!file || frames <= 0) return;
    bytes.clear();
    for (int i = 0; i < kChannels * frames; ++i) Put16(bytes, static_cast<uint16_t>(stereo[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail();
    dataBytes += bytes.size();
}

bool WavWriter::Close() {
    if (!file) return !failed;
    // A WAV file counts its bytes in 32 bits: the header of a longer run (over six hours)
    // declares the whole frames that fit.
    const uint64_t most = (std::numeric_limits<uint32_t>::max() - kHeaderBytes) / (kChannels * kBytesPerSample) *
                          (kChannels * kBytesPerSample);
    const uint32_t data = static_cast<uint32_t>(dataBytes < most ? dataBytes : most);
    if (std::fseek(file, 0, SEEK_SET) != 0) Fail();
    if (!failed) Header(data);
    if (std::fclose(file) != 0) Fail();
    file = nullptr;
    return !failed;
}
