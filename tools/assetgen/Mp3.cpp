#include "Mp3.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace assetgen {

namespace {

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
std::vector<unsigned char> Mp3BytesMono(const Mono& m, int kbps) { return Encode(m, nullptr, kbps); }

}  // namespace assetgen
