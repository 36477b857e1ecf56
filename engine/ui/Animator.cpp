/*
 * Runs a named-state machine in which a clock and a set of parameters decide the current state.
 * Each update adds scaled or unscaled time, hands a finished state over to its successor, then
 * tries the transitions. Setting a trigger or a bool tries them at once, so the state can change
 * inside the setter. Floats and integers are only stored, as transitions test nothing but triggers
 * and bools.
 */
#include "engine/ui/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// The current state, its time and pending triggers are left out on purpose of the list: a copy
// begins afresh in its default state but keeps the other parameters.
Animator::Animator(const Animator& o)
    : Behaviour(o),
      states(o.states),
      transitions(o.transitions),
      defaultState(o.defaultState),
      speed(o.speed),
      unscaledTime(o.unscaledTime),
      bools_(o.bools_),
      floats_(o.floats_),
      ints_(o.ints_) {}

// With duplicate names the first state wins. The pointer goes into the states vector and is
// invalid once that vector is reallocated.
const Animator::State* Animator::Find(const std::string& name) const {
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

const std::string& Animator::DefaultName() const {
    // Gives the reference something lasting to bind to when there are no states. A default name
    // that matches no state falls back to the first state.
    static const std::string none;
    if (!defaultState.empty() && Find(defaultState)) return defaultState;
    return states.empty() ? none : states.front().name;
}

const std::string& Animator::currentStateName() const { return current_.empty() ? DefaultName() : current_; }

// States may be filled in after the component was added: the default state is entered on
// first use.
void Animator::EnsureState() {
    if (current_.empty() && !DefaultName().empty()) Enter(DefaultName(), 0);
}

void Animator::Awake() { EnsureState(); }

void Animator::Enter(const std::string& name, float normalizedTime) {
    const State* s = Find(name);
    current_ = name;
    // Turns the fraction into seconds: 0.5 of a state of length 2 starts at 1. Entering the
    // current state again restarts its clock.
    time_ = s ? normalizedTime * s->length : 0;
}

void Animator::SetTrigger(const std::string& name) {
    // A state must be entered first, or transitions with a named source could not match on first
    // use.
    EnsureState();
    triggers_[name] = true;
    Evaluate();
}
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetBool(const std::string& name, bool v) {
    EnsureState();
    bools_[name] = v;
    Evaluate();
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float v) { floats_[name] = v; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) { ints_[name] = v; }
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it != ints_.end() ? it->second : 0;
}

void Animator::Play(const std::string& stateName, int, float normalizedTime) {
    if (!Find(stateName)) {
        Log::Error("Animator: \"" + gameObject()->name() + "\" has no state \"" + stateName + "\"");
        return;
    }
    Enter(stateName, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    info.name = currentStateName();
    if (const State* s = Find(info.name)) {
        info.length = s->length;
        info.loop = s->loop;
        // A state without a positive length reports 1, as if finished, which also avoids dividing
        // by zero.
        info.normalizedTime = s->length > 0 ? time_ / s->length : 1.0f;
    }
    return info;
}

// Follows at most eight transitions per call, so two bool transitions that lead to each other
// cannot loop forever.
void Animator::Evaluate() {
    // Parameters may change while it is switched off; the states wait.
    if (!isActiveAndEnabled()) return;
    // Transitions are tried in order; a trigger is used up by the transition it fires.
    for (int guard = 0; guard < 8; ++guard) {
        bool moved = false;
        for (const Transition& t : transitions) {
            if (!t.from.empty() && t.from != current_) continue;
            if (t.to == current_ && t.from.empty() && t.trigger.empty()) continue;
            bool fire = false;
            if (!t.trigger.empty()) {
                fire = IsTriggerSet(t.trigger);
                // Erased before the next round, so one trigger cannot fire a second transition
                // further along the chain.
                if (fire) triggers_.erase(t.trigger);
            } else if (!t.boolName.empty()) {
                // A bool that was never set counts as false and so matches a boolValue of false.
                // The target test stops a bool that stays true from restarting its state on every
                // call.
                fire = GetBool(t.boolName) == t.boolValue && t.to != current_;
            }
            if (fire && Find(t.to)) {
                Enter(t.to, 0);
                moved = true;
                // The current state has changed, so the list is tried again from the top.
                break;
            }
        }
        if (!moved) return;
    }
}

void Animator::Advance(float dt) {
    EnsureState();
    const State* s = Find(current_);
    if (!s) return;
    time_ += dt * speed;
    // Time past the end is not carried over: at 0.95 of length 1, a step of 0.1 enters the next
    // state at 0, not 0.05. Without a valid next state the clock is held at the length. A negative
    // length never ends.
    if (!s->loop && s->length >= 0 && time_ >= s->length) {
        if (!s->next.empty() && Find(s->next)) Enter(s->next, 0);
        else time_ = s->length;
    }
    Evaluate();
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
