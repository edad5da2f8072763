// MP3 encoding through libmp3lame, with the LAME header frame written at the start so that
// decoders drop the encoder's delay and padding and a loop plays back sample-exact.
#pragma once

#include "Synth.h"

namespace assetgen {

std::vector<unsigned char> Mp3Bytes(const Stereo& s, int kbps);
// A loop: encoded with its own end before it and its own start after it, which the header
// tells decoders to drop, so that its first and last samples are coded as they sound where the
// loop comes round, and the seam does not click.
std::vector<unsigned char> Mp3BytesLoop(const Stereo& s, int kbps);
std::vector<unsigned char> Mp3BytesMono(const Mono& m, int kbps);

}  // namespace assetgen
