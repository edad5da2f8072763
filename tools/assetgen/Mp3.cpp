#include "Mp3.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace assetgen {

namespace {

// The LAME header's checksum over the frame's first 190 bytes (CRC-16, polynomial 0x8005).
uint16_t TagCrc(const unsigned char* frame) {
    uint16_t crc = 0;
    for (int i = 0; i < 190; ++i) {
        crc ^= frame[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Adds samples to the delay and the padding the header tells decoders to drop.
void DropMore(std::vector<unsigned char>& mp3, int start, int end) {
    // The LAME extension of the header frame: after the frame header and side information
    // (4 + 32 bytes, stereo) come "Info", flags, frames, bytes, table of contents and quality
    // (120 bytes), then 21 bytes of the extension before the 12-bit delay and padding.
    const size_t info = 36, delayAt = info + 120 + 21, crcAt = 190;
    if (mp3.size() < crcAt + 2 || std::memcmp(mp3.data() + info, "Info", 4) != 0 ||
        std::memcmp(mp3.data() + info + 120, "LAME", 4) != 0) {
        std::fprintf(stderr, "assetgen: no LAME header to mark the loop's seam in\n");
        std::exit(1);
    }
    unsigned char* d = mp3.data() + delayAt;
    int delay = (d[0] << 4) | (d[1] >> 4), padding = ((d[1] & 15) << 8) | d[2];
    delay += start;
    padding += end;
    if (delay > 4095 || padding > 4095) {
        std::fprintf(stderr, "assetgen: a loop's seam needs more than the header can drop\n");
        std::exit(1);
    }
    d[0] = static_cast<unsigned char>(delay >> 4);
    d[1] = static_cast<unsigned char>(((delay & 15) << 4) | (padding >> 8));
    d[2] = static_cast<unsigned char>(padding & 255);
    const uint16_t crc = TagCrc(mp3.data());
    mp3[crcAt] = static_cast<unsigned char>(crc >> 8);
    mp3[crcAt + 1] = static_cast<unsigned char>(crc & 255);
}

std::vector<unsigned char> Encode(const Mono& left, const Mono* right, int kbps) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, right ? 2 : 1);
    lame_set_mode(gf, right ? JOINT_STEREO : MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "assetgen: lame_init_params failed\n");
        std::exit(1);
    }
    std::vector<unsigned char> out;
    const int chunk = 1152 * 16;
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    std::vector<float> l(chunk), r(chunk);
    for (size_t at = 0; at < left.size(); at += chunk) {
        int n = static_cast<int>(std::min<size_t>(chunk, left.size() - at));
        std::memcpy(l.data(), left.data() + at, n * sizeof(float));
        if (right) std::memcpy(r.data(), right->data() + at, n * sizeof(float));
        int got = lame_encode_buffer_ieee_float(gf, l.data(), right ? r.data() : l.data(), n, buf.data(),
                                                static_cast<int>(buf.size()));
        if (got < 0) {
            std::fprintf(stderr, "assetgen: lame encoding failed (%d)\n", got);
            std::exit(1);
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
    // The first frame of the stream was held empty for this header: delay, padding, length.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    lame_close(gf);
    return out;
}

}  // namespace

std::vector<unsigned char> Mp3Bytes(const Stereo& s, int kbps) { return Encode(s.l, &s.r, kbps); }

std::vector<unsigned char> Mp3BytesLoop(const Stereo& s, int kbps) {
    // Two encoder frames each side: more than the coder's window reaches.
    const size_t context = 2 * 1152;
    auto wrapped = [&](const Mono& m) {
        Mono w(m.end() - static_cast<std::ptrdiff_t>(context), m.end());
        w.insert(w.end(), m.begin(), m.end());
        w.insert(w.end(), m.begin(), m.begin() + static_cast<std::ptrdiff_t>(context));
        return w;
    };
    const Mono l = wrapped(s.l), r = wrapped(s.r);
    std::vector<unsigned char> mp3 = Encode(l, &r, kbps);
    DropMore(mp3, static_cast<int>(context), static_cast<int>(context));
    return mp3;
}
std::vector<unsigned char> Mp3BytesMono(const Mono& m, int kbps) { return Encode(m, nullptr, kbps); }

}  // namespace assetgen
