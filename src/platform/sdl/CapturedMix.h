// The game's sound mixed offline instead of on a device, for the headless runner: the same
// decoded sounds on the same channels, added in channel order with each sound's volume and
// saturated after every addition, as SDL_mixer mixes them, so that a mix that would clip on
// the speakers clips here too. The caller decides when time passes, a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CapturedMix {
public:
    static constexpr int kFullVolume = 128;  // SDL_mixer's full scale for a sound's volume

    void Clear();
    // A decoded sound: interleaved stereo 16-bit frames, which must outlive the mix.
    int AddClip(const int16_t* stereo, size_t frames);
    void SetClipVolume(int clip, int volume);  // 0..kFullVolume
    void SetChannels(int count);               // channels only ever grow
    // Starts the clip on the channel from its first frame, cutting short what played there.
    void Start(int channel, int clip, bool loop);
    void Halt(int channel);
    bool Playing(int channel) const;
    // The next `frames` stereo frames of the mix.
    void Mix(int16_t* stereoOut, size_t frames);

private:
    struct Clip {
        const int16_t* stereo = nullptr;
        size_t frames = 0;
        int volume = kFullVolume;
    };
    struct Voice {
        int clip = -1;  // -1: silent
        size_t at = 0;  // next frame of the clip
        bool loop = false;
    };
    void AddVoice(Voice& voice, int16_t* out, size_t frames) const;

    std::vector<Clip> clips;
    std::vector<Voice> voices;
};
