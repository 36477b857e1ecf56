#pragma once
// A state machine standing in for animation controllers: named states with a length, looping
// or handing over to a next state when they end, and transitions fired by triggers or by a
// bool parameter. It keeps its parameters and its current state so that code and tests can
// read them; it moves nothing by itself. Triggers stay set until a transition uses them or
// they are reset. Time is scaled unless unscaledTime is set; a disabled animator stands still.
#include <map>
#include <string>
#include <vector>

#include "engine/FieldKind.h"
#include "engine/Behaviour.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;  // time in the state / length (grows past 1 when it loops)
    bool loop = true;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    struct State {
        std::string name;
        float length = 1;
        bool loop = true;
        std::string next;  // entered when a non-looping state ends ("" stays in it)

        template <class F>
        static void DescribeFields(F& f) {
            f.Field("name", &State::name);
            f.Field("length", &State::length);
            f.Field("loop", &State::loop);
            f.Field("next", &State::next);
        }
    };
    struct Transition {
        std::string from;     // "" from any state
        std::string to;
        std::string trigger;  // fires on this trigger, or
        std::string boolName; // while this bool has boolValue
        bool boolValue = true;

        template <class F>
        static void DescribeFields(F& f) {
            f.Field("from", &Transition::from);
            f.Field("to", &Transition::to);
            f.Field("trigger", &Transition::trigger);
            f.Field("bool", &Transition::boolName);
            f.Field("boolValue", &Transition::boolValue);
        }
    };

    Animator() = default;
    Animator(const Animator& other);
    VEX_COMPONENT_CLONE(Animator)

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;
    float speed = 1;
    bool unscaledTime = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;

    // Enters a state by name at a normalized time; an unknown name logs and changes nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The state it is in (the default state until it has entered one).
    const std::string& currentStateName() const;
    bool HasState(const std::string& name) const;
    // Advances by dt seconds (the frame does this by itself).
    void Advance(float dt);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("states", &Animator::states);
        f.Field("transitions", &Animator::transitions);
        f.Field("defaultState", &Animator::defaultState);
        f.Field("speed", &Animator::speed);
        f.Field("unscaledTime", &Animator::unscaledTime);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    const State* Find(const std::string& name) const;
    const std::string& DefaultName() const;
    void EnsureState();
    void Enter(const std::string& name, float normalizedTime);
    void Evaluate();

    std::string current_;
    float time_ = 0;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
};

// Fields of this kind are common: their table entries are made once (UiFieldKinds.cpp).
namespace detail {
extern template FieldInfo MakeFieldOf<Ref<Animator>>(std::string, FieldAccess);
}  // namespace detail

}  // namespace engine
