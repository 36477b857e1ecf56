#pragma once
// Sound effects by number: the table maps an SFXIndex to the clip name that the sound manager
// plays; 91 indices have a clip and the others play nothing. Every operation answers the
// handle of the playing effect, or null (no clip for the index, effects off, or a clip the
// sound manager does not know), and every caller must accept null.
#include <functional>
#include <string>

#include "core/DictEnumKeyGenericVal.h"
#include "core/SFXIndex.h"
#include "engine/Behaviour.h"
#include "engine/platform/SoundManager.h"

class SoundSFX {
public:
    using EndCallBack = std::function<void()>;

    // SFXIndex value to clip name.
    static const DictEnumKeyGenericVal<std::string> dicString;

    static engine::SoundHandle Play(SFXIndex index, bool loop = false, float delay = 0.0f,
                                    EndCallBack endCallBack = {});
    static engine::SoundHandle Play(const std::string& clipName, bool loop = false, float delay = 0.0f,
                                    EndCallBack endCallBack = {});
    static engine::SoundHandle PlayPitch(SFXIndex index, bool loop = false, float delay = 0.0f,
                                         float pitch = 1.0f, EndCallBack endCallBack = {});
    // Through the capped player; an empty id is the clip's group name.
    static engine::SoundHandle PlayCap(SFXIndex index, const std::string& cappedId = "");
    // Waits `delay` seconds on the host (the wait ends with its host), then PlayCap.
    static void PlayCapDelay(engine::Behaviour* host, float delay, SFXIndex index, const std::string& cappedId = "");
    static void CheckMissingAudioFile() {}

    // The clip of the index, or null when it has none.
    static const std::string* ClipName(SFXIndex index);
};

// A start-up hook whose check does nothing.
class CheckMissingAudio : public engine::Behaviour {
protected:
    void Start() override { SoundSFX::CheckMissingAudioFile(); }
};
