#pragma once
// Sound output through SDL2_mixer: music streams and effect channels for the sound manager.
// Clip files are loaded once and kept; pitch is not changed (the mixer has no pitch control).
// Open() fails (and the game stays silent) when the machine has no audio device.
#include <map>
#include <string>

#include "engine/platform/SoundManager.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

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

private:
    Mix_Chunk* Chunk(const std::string& file);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    _Mix_Music* music_ = nullptr;
    std::string musicFile_;
};

}  // namespace engine
