// Sounds and music through SDL_mixer. Each sound owns three mixer channels and plays on them
// in turn, so up to three plays of it overlap. The tunes under a "music" folder are streamed
// from their files while they play instead of being decoded whole at start-up (a third of
// the start-up time); one tune plays at a time, a new one taking the place of the last.
// Without an audio device the sounds are decoded all the same and the tunes opened, so a file
// the game cannot play is refused alike everywhere, and plays still reach the observer.
// Captured, the sounds, tunes included, are decoded as for the device but mixed offline, as
// the runner's clock asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CapturedMix.h"

struct Mix_Chunk;
struct SDL_RWops;
typedef struct _Mix_Music Mix_Music;

class SoundBank {
public:
    static constexpr int kPlaysPerSound = 3;
    // Whether a sound file is a tune, streamed unless captured.
    static bool IsTune(const char* path);

    enum class Output { Device, Silent, Capture };

    // Opens the audio device for Device; without one, prints a line and stays silent. Silent
    // and Capture decode on SDL's dummy device; Capture mixes only through MixCaptured and is
    // false when it cannot start.
    bool Open(Output output);
    void Close();
    bool Audible() const { return audible; }
    bool Capturing() const { return capturing; }
    // The next stereo frames of the captured mix; silence unless capturing.
    void MixCaptured(int16_t* stereoOut, int frames);

    int32_t Load(const char* path);  // -1 on failure, with one line on stderr
    void SetVolume(int volume, int32_t sound);
    // Returns the path of the sound started, or nullptr when the handle is unknown.
    const char* Play(int32_t sound, int type);
    void Stop(int32_t sound);
    void Pause(bool paused);  // every channel, the music's too
    // Every sound loaded so far becomes spare: the next load of its file takes it back, handle,
    // channels and all, as freshly loaded, instead of decoding the file again.
    void MarkSpare();
    // The player's factors over every tune's and every other sound's own volume, 0..100 per
    // cent, applied at once to what is playing.
    void SetFactors(int musicPercent, int soundPercent);
    int MixerVolumeOf(int32_t sound) const;  // 0..128 as the mixer plays it, or -1
    int Volume(int32_t sound) const;         // 0..255, or -1 for an unknown handle
    Mix_Music* PlayingTune();                // the tune the mixer plays, nullptr for none

private:
    struct Sound {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* tune = nullptr;
        SDL_RWops* stream = nullptr;  // a tune's file, open while the tune is
        int firstChannel = 0;
        int nextPlay = 0;
        int volume = 255;
        bool spare = false;
    };
    bool StartMixer(bool dummy);
    void StopMixer();
    Sound* Find(int32_t sound);
    int MixerVolume(const Sound& sound) const;
    void ApplyVolume(const Sound& sound, int32_t handle);
    int IndexOf(const Sound& sound) const;  // also its clip in the captured mix

    std::vector<Sound> sounds;
    bool decoding = false;    // the mixer is open: every sound loaded is decoded
    bool audible = false;     // plays go to the mixer's channels
    bool capturing = false;   // plays go to the captured mix
    int32_t playingTune = 0;  // the handle of the tune playing, 0 for none
    int musicFactor = 100;
    int soundFactor = 100;
    CapturedMix capture;
};
