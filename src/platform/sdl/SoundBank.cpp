#include "SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {

constexpr int32_t kFirstHandle = 1;
constexpr int kRate = 44100;

// SDL_mixer's volume for the game's 0..255.
int MixerVolume(int volume) { return (volume * MIX_MAX_VOLUME + 127) / 255; }

bool Readable(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

}  // namespace

bool SoundBank::IsTune(const char* path) {
    return std::strstr(path, "/music/") != nullptr || std::strncmp(path, "music/", 6) == 0;
}

bool SoundBank::Open(Output output) {
    Close();
    if (output == Output::Silent) return true;
    const bool capture = output == Output::Capture;
    // A captured mix never reaches a speaker: SDL's dummy device only lets the mixer decode.
    if (capture) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (capture) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (up) {
        Mix_Init(MIX_INIT_MP3);
        up = Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (up && capture) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        up = Mix_QuerySpec(&rate, &format, &channels) && rate == kRate && format == AUDIO_S16SYS && channels == 2;
        if (!up) Mix_CloseAudio();
    }
    if (!up) {
        if (capture)
            std::fprintf(stderr, "kiritou: cannot decode the sounds for the captured mix (%s)\n", SDL_GetError());
        else
            std::fprintf(stderr, "kiritou: no audio device, playing without sound (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return !capture;
    }
    Mix_AllocateChannels(0);
    audible = true;
    capturing = capture;
    return true;
}

void SoundBank::Close() {
    if (audible) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Sound& s : sounds) {
            if (s.chunk) Mix_FreeChunk(s.chunk);
            if (s.tune) Mix_FreeMusic(s.tune);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sounds.clear();
    capture.Clear();
    audible = false;
    capturing = false;
    playingTune = 0;
}

int32_t SoundBank::Load(const char* path) {
    Sound sound;
    sound.path = path;
    if (audible && !capturing && IsTune(path)) {
        sound.tune = Mix_LoadMUS(path);
        if (!sound.tune) {
            std::fprintf(stderr, "kiritou: cannot load music %s: %s\n", path, Mix_GetError());
            return -1;
        }
    } else if (audible) {
        sound.chunk = Mix_LoadWAV(path);
        if (!sound.chunk) {
            std::fprintf(stderr, "kiritou: cannot load sound %s: %s\n", path, Mix_GetError());
            return -1;
        }
        sound.firstChannel = kPlaysPerSound * static_cast<int>(sounds.size());
        if (capturing) {
            // Decoded for the mixer's own format, checked at Open: 16-bit stereo frames.
            capture.AddClip(reinterpret_cast<const int16_t*>(sound.chunk->abuf), sound.chunk->alen / 4);
            capture.SetChannels(sound.firstChannel + kPlaysPerSound);
        } else {
            Mix_AllocateChannels(sound.firstChannel + kPlaysPerSound);
        }
    } else if (!Readable(path)) {
        std::fprintf(stderr, "kiritou: cannot load sound %s\n", path);
        return -1;
    }
    sounds.push_back(sound);
    return kFirstHandle + static_cast<int32_t>(sounds.size()) - 1;
}

SoundBank::Sound* SoundBank::Find(int32_t sound) {
    if (sound < kFirstHandle || sound - kFirstHandle >= static_cast<int32_t>(sounds.size())) return nullptr;
    return &sounds[sound - kFirstHandle];
}

void SoundBank::SetVolume(int volume, int32_t handle) {
    Sound* sound = Find(handle);
    if (!sound) return;
    sound->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    if (sound->chunk) Mix_VolumeChunk(sound->chunk, MixerVolume(sound->volume));
    if (sound->tune && playingTune == handle) Mix_VolumeMusic(MixerVolume(sound->volume));
    if (capturing && sound->chunk) capture.SetClipVolume(IndexOf(*sound), MixerVolume(sound->volume));
}

const char* SoundBank::Play(int32_t handle, int type) {
    Sound* sound = Find(handle);
    if (!sound) return nullptr;
    if (sound->chunk) {
        int channel = sound->firstChannel + sound->nextPlay;
        sound->nextPlay = (sound->nextPlay + 1) % kPlaysPerSound;
        if (capturing)
            capture.Start(channel, IndexOf(*sound), type == kPlayLoop);
        else
            Mix_PlayChannel(channel, sound->chunk, type == kPlayLoop ? -1 : 0);
    } else if (sound->tune) {
        Mix_VolumeMusic(MixerVolume(sound->volume));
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
    if (!sound || !sound->chunk) return;
    for (int i = 0; i < kPlaysPerSound; ++i) {
        if (capturing)
            capture.Halt(sound->firstChannel + i);
        else
            Mix_HaltChannel(sound->firstChannel + i);
    }
}

void SoundBank::Pause(bool paused) {
    if (!audible) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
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
