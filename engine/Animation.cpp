/*
 * Advances the enabled clip states by the frame's time, writes the sampled values to the targets
 * and then raises the events that were passed. SyncStates keeps states_ parallel to clips, so one
 * index serves both; Update and Sample call it before they use indices. Single-number curves go
 * through Write, tracks of one to four numbers through SampleTrack and WriteTrack. Step gathers
 * event names and writes the pose before it calls a handler, since a handler may change either
 * vector, and changes_ tells it whether one did.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/GameObject.h"
#include "engine/JsonParse.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenAccess.h"
#include "engine/TypeRegistry.h"

namespace engine {

VEX_REGISTER_COMPONENT(Animation);

namespace {

// What a track drives: a channel and one axis of it (-1: the whole value).
struct TrackTarget {
    enum class Channel { Position, Scale, Rotation, Alpha, Color } channel = Channel::Position;
    int axis = -1;

    // Whether a key of n numbers fits the target. A single axis such as "position.x" takes one
    // number, while "position" takes two or three.
    bool Takes(std::size_t n) const {
        if (axis >= 0) return n == 1;
        switch (channel) {
            case Channel::Position: return n == 2 || n == 3;
            case Channel::Scale: return n >= 1 && n <= 3;
            case Channel::Rotation: return n == 1 || n == 3;
            case Channel::Alpha: return n == 1;
            case Channel::Color: return n == 3 || n == 4;
        }
        return false;
    }
};

// Splits a property name into channel and axis: "rotation.z" gives Rotation with axis 2, "scale"
// gives Scale with axis -1. Alpha and color match only as whole names, so "alpha.x" is refused. On
// false, out is left untouched.
bool ReadTrackTarget(std::string_view property, TrackTarget& out) {
    using Channel = TrackTarget::Channel;
    if (property == "alpha") {
        out = {Channel::Alpha, -1};
        return true;
    }
    if (property == "color") {
        out = {Channel::Color, -1};
        return true;
    }
    std::string_view base = property;
    int axis = -1;
    if (const std::size_t dot = property.find('.'); dot != std::string_view::npos) {
        const std::string_view a = property.substr(dot + 1);
        if (a != "x" && a != "y" && a != "z") return false;
        axis = a[0] - 'x';
        base = property.substr(0, dot);
    }
    if (base == "position") out = {Channel::Position, axis};
    else if (base == "scale") out = {Channel::Scale, axis};
    else if (base == "rotation") out = {Channel::Rotation, axis};
    else return false;
    return true;
}

// The ease a key names; Unset for a name that is no ease of a key.
Ease KeyEase(const std::string& name) {
    if (name.empty()) return Ease::Linear;
    const Ease e = EaseFromName(name);
    // A key carries just an ease name and no curve data, so the Curve ease is refused like an
    // unknown name.
    return e == Ease::Curve ? Ease::Unset : e;
}

// The track's value at a time into out[0..n); false when its keys do not fit together.
bool SampleTrack(const ClipTrack& track, float time, float* out, std::size_t& n) {
    const std::vector<ClipKey>& keys = track.keys;
    if (keys.empty()) return false;
    n = keys.front().value.size();
    // Callers pass a buffer of four floats, so a longer key must be refused before anything is
    // copied.
    if (n == 0 || n > 4) return false;
    // Finds the last key at or before the time. Of two keys at the same time the later one wins,
    // which lets a track jump. Before the first key the index stays 0, and the test below returns
    // that key's value.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    const ClipKey& a = keys[i];
    if (a.value.size() != n) return false;
    if (i + 1 == keys.size() || time <= a.time) {
        std::copy(a.value.begin(), a.value.end(), out);
        return true;
    }
    const ClipKey& b = keys[i + 1];
    if (b.value.size() != n) return false;
    Ease ease = KeyEase(a.ease);
    // Clips set in a template are played even after Check has reported a fault in them, so an
    // unknown ease still needs a usable shape here.
    if (ease == Ease::Unset) ease = Ease::Linear;
    // The divisor is above zero: the scan stopped because b lies after the time, and the time lies
    // after a. With linear keys 0 at 0 s and 6 at 0.6 s, time 0.3 gives f = 0.5 and the value 3.
    const float f = EaseValue(ease, (time - a.time) / (b.time - a.time));
    for (std::size_t k = 0; k < n; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
    return true;
}

// Sets the named parts of a three-part value: one axis, or the first n parts.
Vector3 Replace(Vector3 v, int axis, const float* value, std::size_t n) {
    float* parts[3] = {&v.x, &v.y, &v.z};
    if (axis >= 0) {
        *parts[axis] = value[0];
    } else {
        for (std::size_t k = 0; k < n && k < 3; ++k) *parts[k] = value[k];
    }
    return v;
}

void WriteTrack(Transform* target, const TrackTarget& t, const float* value, std::size_t n) {
    using Channel = TrackTarget::Channel;
    switch (t.channel) {
        case Channel::Position: {
            const bool setsZ = t.axis == 2 || (t.axis < 0 && n == 3);
            const bool setsXY = t.axis != 2;
            // On a UI object x and y go to the anchored position and z to the local position, so
            // [10, 20, 5] is written in two parts. An axis the track does not name is read back
            // and kept.
            if (auto* rect = dynamic_cast<RectTransform*>(target)) {
                if (setsXY) {
                    const Vector2 p = rect->anchoredPosition();
                    const Vector3 v = Replace({p.x, p.y, 0}, t.axis, value, std::min<std::size_t>(n, 2));
                    rect->SetAnchoredPosition({v.x, v.y});
                }
                if (setsZ) {
                    // Read after the anchored position was set, so writing it back with a new z
                    // does not restore the old x and y.
                    Vector3 p = rect->localPosition();
                    p.z = t.axis == 2 ? value[0] : value[2];
                    rect->SetLocalPosition(p);
                }
            } else {
                target->SetLocalPosition(Replace(target->localPosition(), t.axis, value, n));
            }
            break;
        }
        case Channel::Scale:
            if (t.axis < 0 && n == 1) {
                target->SetLocalScale({value[0], value[0], value[0]});
            } else {
                target->SetLocalScale(Replace(target->localScale(), t.axis, value, n));
            }
            break;
        case Channel::Rotation:
            if (t.axis < 0 && n == 1) {
                // A single number turns the object about z and keeps its x and y angles.
                target->SetLocalEulerAngles(Replace(target->localEulerAngles(), 2, value, 1));
            } else {
                target->SetLocalEulerAngles(Replace(target->localEulerAngles(), t.axis, value, n));
            }
            break;
        case Channel::Alpha:
            if (AlphaAccess* a = target->gameObject()->GetComponent<AlphaAccess>()) a->SetAlpha(value[0]);
            break;
        case Channel::Color:
            if (ColorAccess* c = target->gameObject()->GetComponent<ColorAccess>()) {
                // Starting from the current colour keeps its alpha when the key has just three
                // numbers.
                Color color = c->GetColor();
                color.r = value[0];
                color.g = value[1];
                color.b = value[2];
                if (n == 4) color.a = value[3];
                c->SetColor(color);
            }
            break;
    }
}

// The names of the events a pass meets between two times: after `from` (at it too when
// `fromIncluded`) up to `to`, in the order of their times. An event past the length is met
// at the length.
void EventsBetween(const AnimationClip& c, float length, float from, bool fromIncluded, float to,
                   std::vector<std::string>& out) {
    std::vector<const ClipEvent*> met;
    for (const ClipEvent& e : c.events) {
        // With length 1.0 an event at 1.3 counts as 1.0, so it is still met when the pass ends; a
        // negative time counts as 0.
        const float t = std::clamp(e.time, 0.0f, length);
        // The start is normally excluded and the end included, so an event exactly where one step
        // ends is raised by that step and not again by the next.
        if ((fromIncluded ? t >= from : t > from) && t <= to) met.push_back(&e);
    }
    // Sorts by the unclamped times, so events at 1.2 and 1.3 keep that order even when both are
    // met at a length of 1.0. Equal times keep their order in the clip.
    std::stable_sort(met.begin(), met.end(), [](const ClipEvent* a, const ClipEvent* b) { return a->time < b->time; });
    for (const ClipEvent* e : met) out.push_back(e->name);
}

// Passes of a loop delivered in one step at most: a clip far shorter than a frame would
// otherwise raise its events without end.
constexpr int kMaxPassesPerStep = 64;

}  // namespace

float AnimationClip::Length() const {
    // A set length wins even when keys or events lie beyond it. Otherwise the latest curve key,
    // track key or event decides, and a clip with none of these has length 0.
    if (length > 0) return length;
    float end = 0;
    for (const AnimationCurveBinding& b : curves)
        if (!b.curve.empty()) end = std::max(end, b.curve.keys().back().time);
    for (const ClipTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const ClipEvent& e : events) end = std::max(end, e.time);
    return end;
}

// Stops at the first fault; error may be null when just the verdict is wanted.
bool AnimationClip::Check(std::string* error) const {
    const auto fail = [&](std::string text) {
        if (error) *error = "clip '" + name + "': " + std::move(text);
        return false;
    };
    for (const AnimationCurveBinding& b : curves)
        if (!Animation::IsKnownProperty(b.property)) return fail("curve of unknown property '" + b.property + "'");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const ClipTrack& t = tracks[i];
        const std::string which = "track " + std::to_string(i) + " ('" + t.property + "')";
        TrackTarget target;
        if (!ReadTrackTarget(t.property, target)) return fail(which + ": unknown property");
        if (t.keys.empty()) return fail(which + ": no keys");
        for (std::size_t k = 0; k < t.keys.size(); ++k) {
            const ClipKey& key = t.keys[k];
            const std::string at = which + ", key " + std::to_string(k);
            // Sampling blends keys number by number, so each key must hold as many numbers as the
            // first one, besides fitting the property.
            if (!target.Takes(key.value.size()) || key.value.size() != t.keys.front().value.size())
                return fail(at + ": " + std::to_string(key.value.size()) + " numbers do not fit the track");
            if (KeyEase(key.ease) == Ease::Unset) return fail(at + ": unknown ease '" + key.ease + "'");
            // Equal times pass, which allows two keys at one moment to make a jump.
            if (k > 0 && key.time < t.keys[k - 1].time) return fail(at + ": keys out of time order");
        }
    }
    for (const ClipEvent& e : events)
        if (e.name.empty()) return fail("an event without a name");
    return true;
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& source,
                                                          std::string* error) {
    const auto fail = [&](std::string why) -> std::shared_ptr<const AnimationClip> {
        if (error) *error = "animation clip \"" + source + "\": " + std::move(why);
        return nullptr;
    };
    std::string parseError;
    const nlohmann::json json = ParseJsonQuiet<nlohmann::json>(text, &parseError);
    if (json.is_discarded()) return fail(parseError);
    auto clip = std::make_shared<AnimationClip>();
    const std::size_t slash = source.find_last_of('/');
    // Set before the record is read, so a "name" in the file replaces it. The source
    // "Prefabs/Board/CatIdle" gives "CatIdle".
    clip->name = slash == std::string::npos ? source : source.substr(slash + 1);
    detail::NoBindContext none;
    std::string why;
    if (!detail::ReadRecord(TypeRegistry::Record<AnimationClip>(), clip.get(), json, none, &why)) return fail(why);
    if (!clip->Check(&why)) return fail(why);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view path) {
    // Every player of a spawned piece loads its clips as it wakes: a clip read is kept, as a
    // parsed template is, until the file look-ups are forgotten (a data folder set, a file
    // written). A file that fails is read (and reported) again each time.
    struct Kept {
        uint64_t filesGeneration = 0;
        std::shared_ptr<const AnimationClip> clip;
    };
    static std::map<std::string, Kept, std::less<>> kept;
    // Taken before the file is read, so if the files change during the read, the kept clip already
    // counts as outdated at the next call.
    const uint64_t generation = Resources::FilesGeneration();
    if (auto it = kept.find(path); it != kept.end()) {
        if (it->second.filesGeneration == generation) return it->second.clip;
        kept.erase(it);
    }
    const std::string file = std::string(path) + ".clip.json";
    const std::optional<std::string> text = Resources::LoadText(file);
    if (!text) return nullptr;  // Resources said why
    std::string error;
    auto clip = Parse(*text, std::string(path), &error);
    if (!clip) {
        Log::Error(error);
        return nullptr;
    }
    kept.insert_or_assign(std::string(path), Kept{generation, clip});
    return clip;
}

void Animation::SyncStates() {
    // Clips are a plain field that templates and code fill; states follow them by name.
    bool same = states_.size() == clips.size();
    // The same names in the same order mean that just the lengths can have changed, so running
    // states stay in place and changes_ is not raised.
    for (std::size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name == clips[i].name;
    if (same) {
        for (std::size_t i = 0; i < clips.size(); ++i) states_[i].length = clips[i].Length();
        return;
    }
    // Rebuilding the states makes a Step that is raising events stop, since its index may no
    // longer match.
    ++changes_;
    std::vector<AnimationState> next;
    next.reserve(clips.size());
    for (const AnimationClip& c : clips) {
        // A clip whose name was already known takes over its old state, so its time, speed and
        // enabled flag survive clips being added, removed or reordered around it.
        AnimationState s;
        for (const AnimationState& old : states_)
            if (old.name == c.name) s = old;
        s.name = c.name;
        s.length = c.Length();
        next.push_back(s);
    }
    states_ = std::move(next);
}

AnimationState* Animation::GetState(const std::string& name) {
    // Syncing first lets a clip that was put straight into the clips field be found at once.
    SyncStates();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animation::AddClip(AnimationClip c) {
    ++changes_;
    for (AnimationClip& old : clips) {
        if (old.name == c.name) {
            // The state is kept under the same name, so replacing a playing clip lets it go on
            // from its current time with the new content.
            old = std::move(c);
            SyncStates();
            return;
        }
    }
    clips.push_back(std::move(c));
    SyncStates();
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Error("Animation: no clip '" + name + "' on '" + gameObject()->name() + "'");
        return false;
    }
    ++changes_;
    for (AnimationState& s : states_) s.enabled = false;
    state->enabled = true;
    state->time = 0;
    // Lets the first step include events at time 0, which its excluded start would otherwise miss.
    // The state's speed is left as it was.
    state->passStart = true;
    return true;
}

// Rewinds the states but writes nothing, so the objects keep the pose last applied.
void Animation::Stop() {
    SyncStates();
    ++changes_;
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        ++changes_;
        s->enabled = false;
        s->time = 0;
    }
}

// Reads the states without syncing them, so a clip put straight into the clips field is not known
// here until the next sync.
bool Animation::IsPlaying(const std::string& name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Sample() {
    SyncStates();
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].enabled) Apply(clips[i], states_[i].time);
}

// Curves drive fewer properties than tracks do: rotation, colour and whole-vector values are for
// tracks alone.
bool Animation::IsKnownProperty(const std::string& property) {
    static const char* const known[] = {"position.x", "position.y", "position.z", "scale.x", "scale.y", "scale.z", "alpha"};
    return std::find(std::begin(known), std::end(known), property) != std::end(known);
}

void Animation::Awake() {
    // Files come first so that the checks below cover them as well. One that fails to load has
    // already been reported and is skipped.
    for (const std::string& file : clipFiles)
        if (auto loaded = AnimationClip::Load(file)) AddClip(*loaded);
    for (const AnimationClip& c : clips) {
        for (const AnimationCurveBinding& b : c.curves)
            if (!IsKnownProperty(b.property))
                Log::Error("Animation: clip '" + c.name + "' on '" + gameObject()->name() + "' animates '" + b.property +
                           "', which is no animated property; that curve is ignored");
        // Curves were reported above; Apply passes over a track whose keys do not fit it.
        AnimationClip tracksOnly;
        // Curves are left out because Check stops at its first fault, and an unknown curve
        // property would hide the faults in tracks and events.
        tracksOnly.name = c.name;
        tracksOnly.tracks = c.tracks;
        tracksOnly.events = c.events;
        if (std::string error; !tracksOnly.Check(&error))
            Log::Error("Animation on '" + gameObject()->name() + "': " + error);
    }
}

void Animation::OnEnable() {
    // Each enabling starts the clip again from time 0. An empty name is passed over, as Play would
    // normally log an error for it.
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
    SyncStates();
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A false result means a handler changed or destroyed this player, so the loop leaves without
    // touching a member again.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].enabled && !Step(i, dt)) return;
}

bool Animation::Step(std::size_t index, float dt) {
    AnimationState& s = states_[index];
    const AnimationClip& c = clips[index];
    const float from = s.time;
    const bool fromIncluded = s.passStart;
    float to = from + dt * s.speed;
    s.passStart = false;
    std::vector<std::string> due;
    // A loop of length 0 has no pass to wrap, so it takes the branch below that ends the clip at
    // once.
    if (c.loop && s.length > 0) {
        // With length 1.0, a step from 0.8 to 1.3 first meets the events after 0.8 up to 1.0, then
        // wraps and meets those from 0 to 0.3.
        if (to >= s.length) {
            EventsBetween(c, s.length, from, fromIncluded, s.length, due);
            to -= s.length;
            // Each further whole pass raises its events again: a step reaching 3.3 at length 1.0
            // has 2.3 left here, runs two full passes and ends at 0.3.
            for (int pass = 1; to >= s.length && pass < kMaxPassesPerStep; ++pass) {
                EventsBetween(c, s.length, 0, true, s.length, due);
                to -= s.length;
            }
            // Past the pass limit the remaining whole passes are dropped without events, but the
            // play head still lands at the right place in the loop.
            if (to >= s.length) to = std::fmod(to, s.length);
            EventsBetween(c, s.length, 0, true, to, due);
        } else {
            EventsBetween(c, s.length, from, fromIncluded, to, due);
        }
        s.time = to;
        Apply(c, s.time);
    } else if (to >= s.length) {
        // The end pose stays; the clip is done.
        EventsBetween(c, s.length, from, fromIncluded, s.length, due);
        s.time = s.length;
        Apply(c, s.length);
        // Cleared before the handlers run, so a handler for the end event finds the clip stopped
        // and can play it again.
        s.enabled = false;
    } else {
        EventsBetween(c, s.length, from, fromIncluded, to, due);
        s.time = to;
        Apply(c, to);
    }
    if (due.empty()) return true;
    // Handlers may play, stop, replace clips or destroy this object: nothing read above is
    // trusted after the first one.
    Ref<Animation> self(this);
    const uint64_t before = changes_;
    for (const std::string& name : due) {
        onClipEvent.Invoke(name);
        // The reference is tested first because changes_ cannot be read once the object is gone.
        // Any play, stop or clip change drops the remaining names.
        if (!self || changes_ != before) return false;
    }
    return true;
}

void Animation::Apply(const AnimationClip& c, float time) {
    for (const AnimationCurveBinding& b : c.curves) {
        if (b.curve.empty()) continue;
        Transform* target = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!target) continue;  // a child that is gone leaves the other curves playing
        Write(target, b.property, b.curve.Evaluate(time));
    }
    for (const ClipTrack& t : c.tracks) {
        TrackTarget what;
        if (!ReadTrackTarget(t.property, what)) continue;
        // Four floats match the largest key that SampleTrack accepts.
        float value[4];
        std::size_t n = 0;
        if (!SampleTrack(t, time, value, n) || !what.Takes(n)) continue;
        Transform* target = t.path.empty() ? transform() : transform()->Find(t.path);
        if (target) WriteTrack(target, what, value, n);
    }
}

void Animation::Write(Transform* target, const std::string& property, float value) {
    // Gives 0, 1 or 2 when the property is the prefix, a dot and x, y or z, else -1; "scale.y"
    // with the prefix "scale" gives 1.
    const auto axis = [&](const std::string& prefix) -> int {
        if (property.size() != prefix.size() + 2 || property.compare(0, prefix.size(), prefix) != 0 ||
            property[prefix.size()] != '.')
            return -1;
        const char a = property.back();
        return a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
    };
    if (int i = axis("position"); i >= 0) {
        auto* rect = dynamic_cast<RectTransform*>(target);
        // On a UI object x and y are anchored, while z falls through to the local position. Each
        // branch reads the current value and changes one part, so separate curves for x and y add
        // up to one placement.
        if (rect && i < 2) {
            Vector2 p = rect->anchoredPosition();
            (i == 0 ? p.x : p.y) = value;
            rect->SetAnchoredPosition(p);
        } else {
            Vector3 p = target->localPosition();
            (i == 0 ? p.x : i == 1 ? p.y : p.z) = value;
            target->SetLocalPosition(p);
        }
    } else if (int j = axis("scale"); j >= 0) {
        Vector3 s = target->localScale();
        (j == 0 ? s.x : j == 1 ? s.y : s.z) = value;
        target->SetLocalScale(s);
    } else if (property == "alpha") {
        if (AlphaAccess* a = target->gameObject()->GetComponent<AlphaAccess>()) a->SetAlpha(value);
    }
}

}  // namespace engine
