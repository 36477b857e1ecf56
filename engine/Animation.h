#pragma once
// A clip player: named clips of curves over the object's (or a child's) local position,
// scale and alpha. A clip that is playing advances with the frame (scaled time unless
// unscaledTime is set) and writes its curves each frame; a clip that is not looping ends at
// its length with its last values written, and stops.
//
// Code may also drive a clip by hand, as a panel does that must animate while the game's
// time is stopped: Play it, set its state's time, enable the state, Sample(), disable it.
// Sample() writes every enabled state at its time and advances nothing.
//
// Curve properties: "position.x", "position.y", "position.z" (the local position; on a UI
// object x and y are its anchored position), "scale.x", "scale.y", "scale.z" and "alpha"
// (the first component that has an alpha: a canvas group, a graphic, a sprite renderer).
// `path` names a child ("Frame/Title"), empty for the object itself. A clip's length is its
// `length` when set, else the time of its last key.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ease.h"

namespace engine {

class Transform;

struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("path", &AnimationCurveBinding::path);
        f.Field("property", &AnimationCurveBinding::property);
        f.Field("curve", &AnimationCurveBinding::curve);
    }
};

struct AnimationClip {
    std::string name;
    float length = 0;  // 0: the last key's time
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;

    // The length the clip plays for.
    float Length() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("name", &AnimationClip::name);
        f.Field("length", &AnimationClip::length);
        f.Field("loop", &AnimationClip::loop);
        f.Field("curves", &AnimationClip::curves);
    }
};

// The play state of one clip.
struct AnimationState {
    std::string name;
    float time = 0;
    float speed = 1;
    float length = 0;
    bool enabled = false;  // advanced by the frame and written by Sample
};

class Animation : public Behaviour {
public:
    Animation() = default;
    Animation(const Animation&) = default;
    VEX_COMPONENT_CLONE(Animation)

    std::vector<AnimationClip> clips;
    std::string clip;  // played when the object is enabled, with playAutomatically
    bool playAutomatically = false;
    bool unscaledTime = false;

    // Starts a clip from time 0 and stops the others; an unknown name logs an error and
    // changes nothing. Returns whether it plays.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The state of a clip, null for an unknown name. Valid until clips change.
    AnimationState* GetState(const std::string& name);
    const AnimationClip* GetClip(const std::string& name) const;
    // Adds or replaces a clip by its name.
    void AddClip(AnimationClip c);
    int GetClipCount() const { return static_cast<int>(clips.size()); }
    // Writes every enabled state at its time.
    void Sample();
    // Whether a curve's property names something a clip can animate.
    static bool IsKnownProperty(const std::string& property);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("clips", &Animation::clips);
        f.Field("clip", &Animation::clip);
        f.Field("playAutomatically", &Animation::playAutomatically);
        f.Field("unscaledTime", &Animation::unscaledTime);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SyncStates();
    void Apply(const AnimationClip& c, float time);
    static void Write(Transform* target, const std::string& property, float value);

    std::vector<AnimationState> states_;  // one per clip, same order
};

}  // namespace engine
