/*
 * Plays music and effects through SDL2_mixer. Open must succeed first; until then the play calls
 * do nothing, PlayEffect answers -1 and ClipLength 0. An effect goes from its file name to a
 * cached chunk, then, for a pitch other than 1, to a resampled copy cached by file and pitch step,
 * and last to a free mixer channel. Music is a single stream remembered by file name. Both caches
 * belong to this object, and Close frees them before it shuts the mixer.
 */
#include "engine/ui/SdlSoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

// MIX_MAX_VOLUME is 128, so 0.5 gives 64, while 1.7 would give 218 and is cut to 128.
int MixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

std::vector<uint8_t> PitchedSamples(const uint8_t* data, size_t bytes, bool floatSamples, int channels, float pitch) {
    std::vector<uint8_t> out;
    size_t sampleBytes = floatSamples ? 4 : 2;
    // Written as !(pitch > 0) so that NaN is refused along with zero and negative pitch.
    if (!data || channels <= 0 || !(pitch > 0)) return out;
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
    size_t frames = bytes / frameBytes;
    if (frames == 0) return out;
    // 1000 frames at pitch 2 become 500, at pitch 0.5 they become 2000. A very short clip still
    // keeps one frame.
    auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch));
    outFrames = std::max<size_t>(1, outFrames);
    out.resize(outFrames * frameBytes);
    // Samples are copied out with memcpy because a byte pointer need not be aligned for float or
    // int16_t.
    auto read = [&](size_t frame, int ch) -> float {
        const uint8_t* p = data + frame * frameBytes + static_cast<size_t>(ch) * sampleBytes;
        if (floatSamples) {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        int16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v);
    };
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * pitch;
        auto i0 = static_cast<size_t>(pos);
        // Past the last frame there is no neighbour to blend with, so both indices stop at frames
        // - 1 and the last sample is held.
        size_t i1 = std::min(i0 + 1, frames - 1);
        i0 = std::min(i0, frames - 1);
        auto t = static_cast<float>(pos - std::floor(pos));
        for (int ch = 0; ch < channels; ++ch) {
            float v = read(i0, ch) * (1 - t) + read(i1, ch) * t;
            uint8_t* q = out.data() + f * frameBytes + static_cast<size_t>(ch) * sampleBytes;
            if (floatSamples) {
                std::memcpy(q, &v, 4);
            } else {
                auto s16 = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
                std::memcpy(q, &s16, 2);
            }
        }
    }
    return out;
}

SdlSoundOutput::~SdlSoundOutput() { Close(); }

bool SdlSoundOutput::Open() {
    if (open_) return true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // A machine without a sound device plays silent; nothing else changes.
        Log::Warning(std::string("Sound: no audio output, the game plays silent: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

void SdlSoundOutput::Close() {
    if (!open_) return;
    // Playback stops before any chunk or music is freed, and everything is freed before the device
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    // These chunks only point into their samples vectors, so the chunk goes first and clear() then
    // releases the sample memory.
    for (auto& [key, p] : pitched_)
        if (p.chunk) Mix_FreeChunk(p.chunk);
    pitched_.clear();
    pitchedOrder_.clear();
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
        // The name is kept even when loading fails, so asking again for the same bad file neither
        // reloads nor logs again.
        musicFile_ = file;
        if (!music_) {
            Log::Error("Sound: cannot read music " + file + ": " + Mix_GetError());
            return;
        }
    }
    if (!music_) return;
    Mix_VolumeMusic(MixVolume(volume));
    // Asking for the track that already plays only changes its volume; it doesn't start over. -1
    // loops it without end.
    if (!Mix_PlayingMusic()) Mix_PlayMusic(music_, -1);
}

void SdlSoundOutput::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

void SdlSoundOutput::StopMusic() {
    // The stream stays loaded, so PlayMusic with the same file can start it again without reading
    // it.
    if (open_) Mix_HaltMusic();
}

Mix_Chunk* SdlSoundOutput::Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("Sound: cannot read clip " + file + ": " + Mix_GetError());
    // A failed load is stored as null too, so a missing clip is tried and logged once until Close.
    chunks_[file] = chunk;
    return chunk;
}

Mix_Chunk* SdlSoundOutput::PitchedChunk(const std::string& file, float pitch) {
    Mix_Chunk* plain = Chunk(file);
    // Rounds to hundredths so that near-equal pitches share a copy: 1.256 becomes step 126, and
    // 1.004 becomes 100, which is the plain clip.
    int step = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100));
    if (!plain || step == 100) return plain;
    auto key = std::make_pair(file, step);
    auto it = pitched_.find(key);
    if (it != pitched_.end()) return it->second.chunk;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return plain;
    bool isFloat = format == AUDIO_F32SYS;
    if (!isFloat && format != AUDIO_S16SYS) return plain;  // another device format: unpitched
    Pitched p;
    p.samples = PitchedSamples(plain->abuf, plain->alen, isFloat, channels, step / 100.0f);
    if (p.samples.empty()) return plain;
    // The mixer doesn't copy this buffer. Moving p into the map keeps the vector's heap block, so
    // the chunk's pointer stays valid.
    p.chunk = Mix_QuickLoad_RAW(p.samples.data(), static_cast<Uint32>(p.samples.size()));
    if (!p.chunk) return plain;
    // The copy made first is dropped, however recently it was played.
    if (pitched_.size() >= kPitchedCopies) {
        auto oldest = pitched_.find(pitchedOrder_.front());
        if (oldest != pitched_.end()) {
            Mix_FreeChunk(oldest->second.chunk);  // halts the channels that play it
            pitched_.erase(oldest);
        }
        pitchedOrder_.pop_front();
    }
    pitchedOrder_.push_back(key);
    return pitched_.emplace(key, std::move(p)).first->second.chunk;
}

int SdlSoundOutput::PlayEffect(const std::string& file, float volume, float pitch, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* chunk = pitch == 1.0f ? Chunk(file) : PitchedChunk(file, pitch);
    if (!chunk) return -1;
    // Takes the first free channel; when all are busy the result is -1 and the sound is skipped.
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
    // Loaded clips are already in the device format, so 176400 bytes at 44100 Hz, stereo, 16-bit
    // last one second.
    return static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytes);
}

}  // namespace engine
