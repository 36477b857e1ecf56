#pragma once
// A clip player: named clips of curves and keyframe tracks over the object's (or a child's)
// placement, alpha and colour, with named events at times. A clip that is playing advances
// with the frame (scaled time unless unscaledTime is set) and writes its curves and tracks
// each frame; a looping clip wraps at its length; a clip that is not looping ends at its
// length with its last values written, and stops.
//
// Code may also drive a clip by hand, as a panel does that must animate while the game's
// time is stopped: Play it, set its state's time, enable the state, Sample(), disable it.
// Sample() writes every enabled state at its time, advances nothing and raises no event.
//
// Curves (cubic keys with tangents, one number each) and their properties: "position.x",
// "position.y", "position.z" (the local position; on a UI object x and y are its anchored
// position), "scale.x", "scale.y", "scale.z" and "alpha" (the first component that has an
// alpha: a canvas group, a graphic, a sprite renderer).
//
// Tracks hold keys of one to four numbers; each key's ease (the tween engine's, by name:
// "OutQuad"; none is "Linear") shapes the way from that key to the next. Before the first
// key a track holds the first value, after the last key the last one. Properties and the
// numbers a key takes:
//   "position"    [x, y] or [x, y, z] (as the curves: anchored x and y on a UI object)
//   "scale"       [s] (x, y and z alike), [x, y] or [x, y, z]
//   "rotation"    [z] or [x, y, z], local Euler degrees, taken literally (0 to 360 is a turn)
//   "position.x", "scale.y", "rotation.z", ... one axis: [v]
//   "alpha"       [a], the first component that has an alpha
//   "color"       [r, g, b] (alpha kept) or [r, g, b, a], the first component that has a
//                 colour (a graphic, a sprite renderer)
// Values not named stay as they are. `path` names a child ("Frame/Title"), empty for the
// object itself; a child that is missing leaves the clip's other tracks playing.
//
// Events: {"time": t, "name": "..."} raise onClipEvent(name) as the play head passes t while
// the frame advances the clip, once per pass: an event at 0 when a pass starts, one at the
// length (or past it) when a pass ends, so a loop delivers both at its wrap and a once-clip
// delivers its end events as it stops, after its last values are written. Events met in
// one step come in the order of their times. A handler may play, stop or replace clips (or
// destroy the object at once); the events left of that step are dropped then.
//
// A clip's length is its `length` when set, else the time of its last key or event.
//
// Clip files sit beside the templates they animate, one clip each, named NAME.clip.json
// (data/Prefabs/Board/CatIdle.clip.json is loaded as "Prefabs/Board/CatIdle"):
//   {"name": "CatIdle", "loop": true, "length": 1.2,
//    "tracks": [{"path": "Body", "property": "position.y",
//                "keys": [{"time": 0, "value": [0], "ease": "InOutSine"},
//                         {"time": 0.6, "value": [6], "ease": "InOutSine"},
//                         {"time": 1.2, "value": [0]}]},
//               {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1]}]}],
//    "events": [{"time": 0.6, "name": "Blink"}]}
// Every key is optional ("name" defaults to the file's name, "loop" to false); "curves" may
// be given as in a template. A template names clip files in the player's "clipFiles"; they
// are loaded when it wakes and replace its clips of the same name. A missing or malformed
// file (unknown key, unknown property or ease, keys out of time order or of the wrong size)
// is one error line and no clip. A template's own "clips" take tracks and events in the
// same form; a fault in them is an error line when the player wakes, and a track of an
// unknown property or of keys of the wrong size is not played.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ease.h"
#include "engine/TypeRegistry.h"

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

// A track's value at a time, and the ease from it to the next key.
struct ClipKey {
    float time = 0;
    std::vector<float> value;
    std::string ease;  // an ease name; empty: Linear

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("time", &ClipKey::time);
        f.Field("value", &ClipKey::value);
        f.Field("ease", &ClipKey::ease);
    }
};

struct ClipTrack {
    std::string path;
    std::string property;
    std::vector<ClipKey> keys;  // in time order

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("path", &ClipTrack::path);
        f.Field("property", &ClipTrack::property);
        f.Field("keys", &ClipTrack::keys);
    }
};

struct ClipEvent {
    float time = 0;
    std::string name;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("time", &ClipEvent::time);
        f.Field("name", &ClipEvent::name);
    }
};

struct AnimationClip {
    std::string name;
    float length = 0;  // 0: the last key's or event's time
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    // The length the clip plays for.
    float Length() const;
    // Whether every curve and track names a property it can drive with keys that fit it;
    // the first fault in *error.
    bool Check(std::string* error) const;

    // The clip of the file PATH.clip.json under the data folder; null, with one error line,
    // when it is missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(std::string_view path);
    // The same from a file's text; `source` names it in the error and gives the default name.
    static std::shared_ptr<const AnimationClip> Parse(std::string_view text, const std::string& source,
                                                      std::string* error);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("name", &AnimationClip::name);
        f.Field("length", &AnimationClip::length);
        f.Field("loop", &AnimationClip::loop);
        f.Field("curves", &AnimationClip::curves);
        f.Field("tracks", &AnimationClip::tracks);
        f.Field("events", &AnimationClip::events);
    }
};

// The play state of one clip.
struct AnimationState {
    std::string name;
    float time = 0;
    float speed = 1;
    float length = 0;
    bool enabled = false;  // advanced by the frame and written by Sample
    bool passStart = false;  // events at `time` itself are still to come
};

class Animation : public Behaviour {
public:
    Animation() = default;
    Animation(const Animation&) = default;
    VEX_COMPONENT_CLONE(Animation)

    std::vector<AnimationClip> clips;
    std::string clip;  // played when the object is enabled, with playAutomatically
    std::vector<std::string> clipFiles;  // clip files added when the object wakes
    bool playAutomatically = false;
    bool unscaledTime = false;
    // An event of a clip that the frame's advance passed, by its name.
    BoundEvent<std::string> onClipEvent;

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
        f.Field("clipFiles", &Animation::clipFiles);
        f.Field("clip", &Animation::clip);
        f.Field("playAutomatically", &Animation::playAutomatically);
        f.Field("unscaledTime", &Animation::unscaledTime);
        f.Field("onClipEvent", &Animation::onClipEvent);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SyncStates();
    // Moves one enabled state on by dt, writes it and raises the events it passed. False
    // when a handler changed the player (or destroyed it): the step must end there.
    bool Step(std::size_t index, float dt);
    void Apply(const AnimationClip& c, float time);
    static void Write(Transform* target, const std::string& property, float value);

    std::vector<AnimationState> states_;  // one per clip, same order
    uint64_t changes_ = 0;  // counts plays, stops and clip changes
};

}  // namespace engine
