#include "SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "FileStream.h"
#include "RegularFile.h"
#include "platform.h"

namespace {

constexpr int32_t kFirstHandle = 1;
constexpr int kRate = 44100;

// SDL_mixer's volume for the game's 0..255 and the player's factor.
int MixerVolumeFor(int volume, int percent) { return ((volume * MIX_MAX_VOLUME + 127) / 255) * percent / 100; }

}  // namespace

bool SoundBank::IsTune(const char* path) {
    return std::strstr(path, "/music/") != nullptr || std::strncmp(path, "music/", 6) == 0;
}

// Every output decodes the sounds as the device does, so that a file the game cannot play is
// refused alike in the window and in the runner: without a device (the runner, or a machine
// without sound) SDL's dummy device lets the mixer decode what nobody hears.
bool SoundBank::Open(Output output) {
    Close();
    const bool capture = output == Output::Capture;
    bool up = output == Output::Device && StartMixer(false);
    if (!up && output == Output::Device)
        std::fprintf(stderr, "kiritou: no audio device, playing without sound (%s)\n", SDL_GetError());
    if (!up) up = StartMixer(true);
    if (up && capture) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        up = Mix_QuerySpec(&rate, &format, &channels) && rate == kRate && format == AUDIO_S16SYS && channels == 2;
        if (!up) StopMixer();
    }
    if (!up) {
        if (capture) {
            std::fprintf(stderr, "kiritou: cannot decode the sounds for the captured mix (%s)\n", SDL_GetError());
            return false;
        }
        std::fprintf(stderr, "kiritou: cannot decode sounds (%s); they are only checked to be files\n", SDL_GetError());
        return true;
    }
    decoding = true;
    audible = output == Output::Device;
    capturing = capture;
    return true;
}

bool SoundBank::StartMixer(bool dummy) {
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (up) {
        Mix_Init(MIX_INIT_MP3);
        up = Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (!up) Mix_Quit();
    }
    if (!up) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(0);
    return true;
}

void SoundBank::StopMixer() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundBank::Close() {
    if (decoding) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Sound& s : sounds) {
            if (s.chunk) Mix_FreeChunk(s.chunk);
            if (s.tune) Mix_FreeMusic(s.tune);
            if (s.stream) SDL_RWclose(s.stream);
        }
        StopMixer();
    }
    sounds.clear();
    capture.Clear();
    decoding = false;
    audible = false;
    capturing = false;
    playingTune = 0;
}

// The file is opened here and closed here whatever the mixer makes of it: the mixer's own
// opening reports a missing file as "NULL src", and it leaks the stream of a file it cannot
// decode.
int32_t SoundBank::Load(const char* path) {
    for (size_t i = 0; i < sounds.size(); ++i) {
        Sound& spare = sounds[i];
        if (!spare.spare || spare.path != path) continue;
        spare.spare = false;
        spare.nextPlay = 0;
        spare.volume = 255;
        const int32_t handle = kFirstHandle + static_cast<int32_t>(i);
        ApplyVolume(spare, handle);
        return handle;
    }
    Sound sound;
    sound.path = path;
    const bool tune = IsTune(path);
    const RegularFile::Kind kind = tune ? RegularFile::Kind::Music : RegularFile::Kind::Sound;
    std::string why;
    SDL_RWops* stream = FileStream::Open(path, kind, why);
    if (stream && decoding && tune && !capturing) {
        // Streamed while it plays: the stream stays open as long as the tune.
        sound.tune = Mix_LoadMUS_RW(stream, 0);
        if (sound.tune)
            sound.stream = stream;
        else
            why = Mix_GetError();
    } else if (stream && decoding) {
        sound.chunk = Mix_LoadWAV_RW(stream, 0);
        if (!sound.chunk) why = Mix_GetError();
    }
    if (stream && !sound.stream) SDL_RWclose(stream);
    if (!stream || (decoding && !sound.chunk && !sound.tune)) {
        std::fprintf(stderr, "kiritou: cannot load %s %s: %s\n", RegularFile::KindName(kind), path, why.c_str());
        return -1;
    }
    sound.firstChannel = kPlaysPerSound * static_cast<int>(sounds.size());
    if (capturing) {
        // Decoded for the mixer's own format, checked at Open: 16-bit stereo frames.
        // A sound left undecoded still takes its clip, silent, so clips stay in step with sounds.
        if (sound.chunk)
            capture.AddClip(reinterpret_cast<const int16_t*>(sound.chunk->abuf), sound.chunk->alen / 4);
        else
            capture.AddClip(nullptr, 0);
        capture.SetChannels(sound.firstChannel + kPlaysPerSound);
    } else if (audible) {
        Mix_AllocateChannels(sound.firstChannel + kPlaysPerSound);
    }
    sounds.push_back(sound);
    const int32_t handle = kFirstHandle + static_cast<int32_t>(sounds.size()) - 1;
    // Heard at the player's factor from the start, even before the game sets a volume.
    ApplyVolume(sounds.back(), handle);
    return handle;
}

void SoundBank::MarkSpare() {
    for (Sound& sound : sounds) sound.spare = true;
}

SoundBank::Sound* SoundBank::Find(int32_t sound) {
    if (sound < kFirstHandle || sound - kFirstHandle >= static_cast<int32_t>(sounds.size())) return nullptr;
    return &sounds[sound - kFirstHandle];
}

void SoundBank::SetVolume(int volume, int32_t handle) {
    Sound* sound = Find(handle);
    if (!sound) return;
    sound->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    ApplyVolume(*sound, handle);
}

int SoundBank::MixerVolume(const Sound& sound) const {
    const bool tune = IsTune(sound.path.c_str());
    return MixerVolumeFor(sound.volume, tune ? musicFactor : soundFactor);
}

void SoundBank::ApplyVolume(const Sound& sound, int32_t handle) {
    if (sound.chunk) Mix_VolumeChunk(sound.chunk, MixerVolume(sound));
    if (sound.tune && playingTune == handle) Mix_VolumeMusic(MixerVolume(sound));
    if (capturing && sound.chunk) capture.SetClipVolume(IndexOf(sound), MixerVolume(sound));
}

void SoundBank::SetFactors(int musicPercent, int soundPercent) {
    musicFactor = musicPercent < 0 ? 0 : (musicPercent > 100 ? 100 : musicPercent);
    soundFactor = soundPercent < 0 ? 0 : (soundPercent > 100 ? 100 : soundPercent);
    for (size_t i = 0; i < sounds.size(); ++i) ApplyVolume(sounds[i], kFirstHandle + static_cast<int32_t>(i));
}

int SoundBank::MixerVolumeOf(int32_t handle) const {
    if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int32_t>(sounds.size())) return -1;
    return MixerVolume(sounds[handle - kFirstHandle]);
}

const char* SoundBank::Play(int32_t handle, int type) {
    Sound* sound = Find(handle);
    if (!sound) return nullptr;
    if (sound->chunk && (audible || capturing)) {
        int channel = sound->firstChannel + sound->nextPlay;
        sound->nextPlay = (sound->nextPlay + 1) % kPlaysPerSound;
        if (capturing)
            capture.Start(channel, IndexOf(*sound), type == kPlayLoop);
        else
            Mix_PlayChannel(channel, sound->chunk, type == kPlayLoop ? -1 : 0);
    } else if (sound->tune && audible) {
        Mix_VolumeMusic(MixerVolume(*sound));
        if (Mix_PlayMusic(sound->tune, type == kPlayLoop ? -1 : 1) == 0) playingTune = handle;
    }
    return sound->path.c_str();
}

void SoundBank::Stop(int32_t handle) {
    Sound* sound = Find(handle);
    if (sound && sound->tune && playingTune == handle) {
        Mix_HaltMusic();
        playingTune = 0;
    }
    if (!sound || !sound->chunk || !(audible || capturing)) return;
    for (int i = 0; i < kPlaysPerSound; ++i) {
        if (capturing)
            capture.Halt(sound->firstChannel + i);
        else
            Mix_HaltChannel(sound->firstChannel + i);
    }
}

// The tune is paused beside the channels, not halted, so it goes on from where it stood.
void SoundBank::Pause(bool paused) {
    if (!audible) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SoundBank::MixCaptured(int16_t* stereoOut, int frames) {
    if (frames <= 0) return;
    if (capturing) {
        capture.Mix(stereoOut, static_cast<size_t>(frames));
    } else {
        std::memset(stereoOut, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    }
}

int SoundBank::IndexOf(const Sound& sound) const { return static_cast<int>(&sound - sounds.data()); }

int SoundBank::Volume(int32_t handle) const {
    if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int32_t>(sounds.size())) return -1;
    return sounds[handle - kFirstHandle].volume;
}

Mix_Music* SoundBank::PlayingTune() {
    Sound* sound = Find(playingTune);
    return sound ? sound->tune : nullptr;
}
