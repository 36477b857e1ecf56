#pragma once
// Sound output through SDL2_mixer: music streams and effect channels for the sound manager.
// Clip files are loaded once and kept. A pitched effect plays a resampled copy of its clip
// (faster and higher above 1, slower and lower below; the mixer has no pitch control of its
// own), made once per clip and pitch step of 0.01 and kept, up to kPitchedCopies of them.
// Open() fails (and the game stays silent) when the machine has no audio device.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/SoundManager.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Interleaved samples resampled by linear interpolation so that they play `pitch` times as
// fast: signed 16-bit or 32-bit float samples in the machine's byte order (`floatSamples`),
// `channels` per frame. Pitch is kept within 0.25..4; an empty answer for an unusable input.
std::vector<uint8_t> PitchedSamples(const uint8_t* data, size_t bytes, bool floatSamples, int channels, float pitch);

class SdlSoundOutput : public SoundOutput {
public:
    SdlSoundOutput() = default;
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    // Opens the audio device (SDL's audio subsystem must be initialised).
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    void PlayMusic(const std::string& file, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    int PlayEffect(const std::string& file, float volume, float pitch, bool loop) override;
    void StopEffect(int channel) override;
    float ClipLength(const std::string& file) override;
    void Preload(const std::string& file) override { if (open_) Chunk(file); }

    static constexpr size_t kPitchedCopies = 64;

private:
    struct Pitched {
        std::vector<uint8_t> samples;  // the chunk plays from here
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* Chunk(const std::string& file);
    Mix_Chunk* PitchedChunk(const std::string& file, float pitch);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, Pitched> pitched_;
    std::list<std::pair<std::string, int>> pitchedOrder_;  // oldest first
    _Mix_Music* music_ = nullptr;
    std::string musicFile_;
};

}  // namespace engine
