#pragma once
// The sound manager: music by set name, and effects by clip name (plain, pitched, looping,
// delayed, capped). It is silent by default and records every call, so tests read what was
// asked for; the window front end gives it an output that plays the clip files found under
// data/Sound/ (a set name or clip name plus ".wav", ".ogg" or ".mp3"), else in the rendered
// folder (RenderedFolder: the sound set the build renders from data/Sound/src/), so a file a
// designer puts in data/Sound/ wins over the rendered one.
//
// A clip is known when it was registered (RegisterClip) or a file of that name exists. A
// name asked for without a file logs one warning, once per name. An
// effect call answers a handle, or null when effects are off or the clip is unknown. A
// handle plays until it is stopped, its clip has run out (non-looping effects; the output
// tells the length, 1 s when it cannot) or StopAllSFX; its end callback runs once when it
// ends by itself. A capped effect plays only while fewer than the cap's limit (default 1) of
// the same cap id are playing; an empty cap id is the clip's group name (its own name unless
// registered with a group). Delays and lengths count in unscaled seconds: the frame loop
// calls Update in step 6. An engine reset stops every sound and clears the record (clips and
// caps stay registered). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where sound really goes. File paths are full paths of existing files.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void PlayMusic(const std::string& file, float volume) = 0;  // loops until stopped
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    // A channel id for StopEffect, or -1 when it cannot play.
    virtual int PlayEffect(const std::string& file, float volume, float pitch, bool loop) = 0;
    virtual void StopEffect(int channel) = 0;
    // Seconds, or <= 0 when unknown.
    virtual float ClipLength(const std::string& file) = 0;
    // Reads an effect's file ahead of its first play.
    virtual void Preload(const std::string& /*file*/) {}
};

class SilentSoundOutput : public SoundOutput {
public:
    void PlayMusic(const std::string&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    int PlayEffect(const std::string&, float, float, bool) override { return -1; }
    void StopEffect(int) override {}
    float ClipLength(const std::string&) override { return 0; }
};

class SoundSource {
public:
    const std::string& clip() const { return clip_; }
    float volume() const { return volume_; }
    float pitch() const { return pitch_; }
    bool loop() const { return loop_; }
    float delay() const { return delay_; }
    const std::string& cappedId() const { return cappedId_; }
    // True from the call until it ends (a delayed effect counts as playing while it waits).
    bool isPlaying() const { return playing_; }
    // Ends it without its end callback.
    void Stop();

private:
    friend struct SoundDetail;
    std::string clip_;
    std::string file_;
    std::string cappedId_;
    float volume_ = 1, pitch_ = 1, delay_ = 0;
    bool loop_ = false;
    bool playing_ = true;
    bool started_ = false;
    float remaining_ = 0;  // of the delay, then of the clip
    int channel_ = -1;
    std::function<void()> onEnd_;
};

using SoundHandle = std::shared_ptr<SoundSource>;

struct SoundCall {
    enum class Kind { Music, StopMusic, Effect, StopAll };
    Kind kind;
    std::string name;  // set or clip name
    float volume = 1;
    float pitch = 1;
    float delay = 0;
    bool loop = false;
    std::string cappedId;
    bool played = false;  // an effect call that answered a handle
};

class SoundManager {
public:
    // Music: the set plays (looping) at the music volume, or at the given one; the same set
    // again keeps playing. Without a volume the player's switch (a volume of 0) holds.
    static void PlayMusic(const std::string& setName);
    static void PlayMusic(const std::string& setName, float volume);
    static void StopMusic();
    static void SetMusicVolume(float volume);
    static float MusicVolume();
    static void SetMusicOn(bool on);
    static bool MusicOn();
    static const std::string& CurrentMusic();

    static SoundHandle PlaySFX(const std::string& clip, bool loop = false, float delay = 0.0f,
                               std::function<void()> onEnd = {}, float volume = 1.0f);
    static SoundHandle PlaySFXPitched(const std::string& clip, float pitch, bool loop = false,
                                      float delay = 0.0f, std::function<void()> onEnd = {});
    static SoundHandle PlaySFXLoop(const std::string& clip) { return PlaySFX(clip, true); }
    static SoundHandle PlaySFXDelayed(const std::string& clip, float delay) {
        return PlaySFX(clip, false, delay);
    }
    static SoundHandle PlayCappedSFX(const std::string& clip, const std::string& cappedId = "");
    // Stops every effect (no end callbacks).
    static void StopAllSFX();
    // Off: new effects answer null; playing ones go on (stop them with StopAllSFX).
    static void SetEffectsOn(bool on);
    static bool EffectsOn();

    // The file a clip or music set plays from, "" when it has none.
    static std::string ClipFile(const std::string& clip);
    // The rendered sound set: "sound" beside the executable when it exists, unless set.
    static const std::string& RenderedFolder();
    static void SetRenderedFolder(const std::string& folder);

    static void RegisterClip(const std::string& clip, const std::string& group = "");
    static bool IsKnownClip(const std::string& clip);
    static std::string GroupName(const std::string& clip);
    static void SetCap(const std::string& cappedId, int maxPlaying);
    // Effects playing now (started or waiting for their delay).
    static int PlayingCount();

    static void Update(float unscaledDelta);

    static void SetOutput(std::shared_ptr<SoundOutput> output);  // null: silent
    static const std::vector<SoundCall>& Calls();
    static void ClearCalls();
    // Stops everything and forgets clips, caps, switches and calls (tests).
    static void Reset();
};

}  // namespace engine
