/*
 * Clips and voices are two tables joined by index: a voice holds a clip's number and its next
 * frame, so SetChannels must have made the channel before Start or Halt names it. Mix clears the
 * block, then AddVoice adds each sounding voice and moves it on, so successive calls continue the
 * sound.
 */
#include "CapturedMix.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// A sample at a volume, then added with saturation: integer steps that round towards zero,
// as SDL's own mixing of 16-bit audio does.
int16_t AddSaturated(int16_t mixed, int16_t sample, int volume) {
    // Multiplied before dividing, to keep precision: 1000 at volume 64 gives 64000 / 128 = 500.
    int sum = mixed + sample * volume / CapturedMix::kFullVolume;
    return static_cast<int16_t>(std::clamp(sum, -32768, 32767));
}

}  // namespace

void CapturedMix::Clear() {
    clips.clear();
    voices.clear();
}

int CapturedMix::AddClip(const int16_t* stereo, size_t frames) {
    clips.push_back(Clip{stereo, frames, kFullVolume});
    return static_cast<int>(clips.size()) - 1;
}

void CapturedMix::SetClipVolume(int clip, int volume) {
    assert(clip >= 0 && clip < static_cast<int>(clips.size()));
    clips[clip].volume = std::clamp(volume, 0, kFullVolume);
}

void CapturedMix::SetChannels(int count) {
    if (count > static_cast<int>(voices.size())) voices.resize(count);
}

void CapturedMix::Start(int channel, int clip, bool loop) {
    assert(channel >= 0 && channel < static_cast<int>(voices.size()));
    assert(clip >= 0 && clip < static_cast<int>(clips.size()));
    // An empty clip leaves the channel silent; looped, it would keep AddVoice running forever on
    // runs of zero frames.
    voices[channel] = Voice{clips[clip].frames > 0 ? clip : -1, 0, loop};
}

void CapturedMix::Halt(int channel) {
    assert(channel >= 0 && channel < static_cast<int>(voices.size()));
    voices[channel] = Voice{};
}

bool CapturedMix::Playing(int channel) const {
    return channel >= 0 && channel < static_cast<int>(voices.size()) && voices[channel].clip >= 0;
}

void CapturedMix::AddVoice(Voice& voice, int16_t* out, size_t frames) const {
    const Clip& clip = clips[voice.clip];
    size_t done = 0;
    while (done < frames && voice.clip >= 0) {
        // Up to the end of block or clip: at frame 90 of 100, a 64-frame block takes 10, then a
        // loop gives 54 from the start.
        size_t run = std::min(frames - done, clip.frames - voice.at);
        const int16_t* in = clip.stereo + 2 * voice.at;
        int16_t* to = out + 2 * done;
        for (size_t i = 0; i < 2 * run; ++i) to[i] = AddSaturated(to[i], in[i], clip.volume);
        done += run;
        voice.at += run;
        if (voice.at == clip.frames) {
            if (voice.loop)
                voice.at = 0;
            else
                voice = Voice{};
        }
    }
}

void CapturedMix::Mix(int16_t* stereoOut, size_t frames) {
    std::memset(stereoOut, 0, frames * 2 * sizeof(int16_t));
    for (Voice& voice : voices)
        if (voice.clip >= 0) AddVoice(voice, stereoOut, frames);
}
