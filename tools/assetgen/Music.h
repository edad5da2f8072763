// The two tunes: the calm title and menu music and the driving battle music, composed and
// played by the synthesiser as seamless loops a whole number of bars long.
#pragma once

#include "Output.h"
#include "Synth.h"

namespace assetgen {

// Loop lengths are whole bars and a multiple of 1152 samples (one MP3 frame).
Stereo MenuTune();
Stereo BattleTune();
void MakeMusic(Output& out);

}  // namespace assetgen
