// MP3 encoding through libmp3lame, with the LAME header frame written at the start so that
// decoders drop the encoder's delay and padding and a loop plays back sample-exact.
#pragma once

#include "Synth.h"

namespace assetgen {

std::vector<unsigned char> Mp3Bytes(const Stereo& s, int kbps);
std::vector<unsigned char> Mp3BytesMono(const Mono& m, int kbps);

}  // namespace assetgen
