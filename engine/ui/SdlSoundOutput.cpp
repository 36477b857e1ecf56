#include "engine/ui/SdlSoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

int MixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

SdlSoundOutput::~SdlSoundOutput() { Close(); }

bool SdlSoundOutput::Open() {
    if (open_) return true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Sound: no audio output: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

void SdlSoundOutput::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
}

void SdlSoundOutput::PlayMusic(const std::string& file, float volume) {
    if (!open_) return;
    if (file != musicFile_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(file.c_str());
        musicFile_ = file;
        if (!music_) {
            Log::Error("Sound: cannot read music " + file + ": " + Mix_GetError());
            return;
        }
    }
    if (!music_) return;
    Mix_VolumeMusic(MixVolume(volume));
    if (!Mix_PlayingMusic()) Mix_PlayMusic(music_, -1);
}

void SdlSoundOutput::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

void SdlSoundOutput::StopMusic() {
    if (open_) Mix_HaltMusic();
}

Mix_Chunk* SdlSoundOutput::Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("Sound: cannot read clip " + file + ": " + Mix_GetError());
    chunks_[file] = chunk;
    return chunk;
}

int SdlSoundOutput::PlayEffect(const std::string& file, float volume, float, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    return channel;
}

void SdlSoundOutput::StopEffect(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

float SdlSoundOutput::ClipLength(const std::string& file) {
    if (!open_) return 0;
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return 0;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytes <= 0) return 0;
    return static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytes);
}

}  // namespace engine
