#include "engine/Animation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenAccess.h"
#include "engine/TypeRegistry.h"

namespace engine {

VEX_REGISTER_COMPONENT(Animation);

float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationCurveBinding& b : curves)
        if (!b.curve.empty()) end = std::max(end, b.curve.keys().back().time);
    return end;
}

void Animation::SyncStates() {
    // Clips are a plain field that templates and code fill; states follow them by name.
    bool same = states_.size() == clips.size();
    for (std::size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name == clips[i].name;
    if (same) {
        for (std::size_t i = 0; i < clips.size(); ++i) states_[i].length = clips[i].Length();
        return;
    }
    std::vector<AnimationState> next;
    next.reserve(clips.size());
    for (const AnimationClip& c : clips) {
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
    for (AnimationClip& old : clips) {
        if (old.name == c.name) {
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
    for (AnimationState& s : states_) s.enabled = false;
    state->enabled = true;
    state->time = 0;
    return true;
}

void Animation::Stop() {
    SyncStates();
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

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

bool Animation::IsKnownProperty(const std::string& property) {
    static const char* const known[] = {"position.x", "position.y", "position.z", "scale.x", "scale.y", "scale.z", "alpha"};
    return std::find(std::begin(known), std::end(known), property) != std::end(known);
}

void Animation::Awake() {
    for (const AnimationClip& c : clips)
        for (const AnimationCurveBinding& b : c.curves)
            if (!IsKnownProperty(b.property))
                Log::Error("Animation: clip '" + c.name + "' on '" + gameObject()->name() + "' animates '" + b.property +
                           "', which is no animated property; that curve is ignored");
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
    SyncStates();
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (clips[i].loop && s.length > 0) {
            while (s.time >= s.length) s.time -= s.length;
            Apply(clips[i], s.time);
        } else if (s.time >= s.length) {
            // The end pose stays; the clip is done.
            Apply(clips[i], s.length);
            s.enabled = false;
        } else {
            Apply(clips[i], s.time);
        }
    }
}

void Animation::Apply(const AnimationClip& c, float time) {
    for (const AnimationCurveBinding& b : c.curves) {
        if (b.curve.empty()) continue;
        Transform* target = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!target) continue;  // a child that is gone leaves the other curves playing
        Write(target, b.property, b.curve.Evaluate(time));
    }
}

void Animation::Write(Transform* target, const std::string& property, float value) {
    const auto axis = [&](const std::string& prefix) -> int {
        if (property.size() != prefix.size() + 2 || property.compare(0, prefix.size(), prefix) != 0 ||
            property[prefix.size()] != '.')
            return -1;
        const char a = property.back();
        return a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
    };
    if (int i = axis("position"); i >= 0) {
        auto* rect = dynamic_cast<RectTransform*>(target);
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
