#pragma once
// A component with an `enabled` flag, the frame hooks, timed routines and named invocations.
//
// Hook timing (frame steps as in Engine.h):
// - Awake: once, when the component is first active in the hierarchy: at once inside
//   AddComponent (or Instantiate, SetActive(true), SetParent) when its object is active, else
//   deferred until the object is first activated. It runs whether or not the behaviour is
//   enabled.
// - OnEnable: right after Awake when enabled, and on every later activation or enabling.
// - OnDisable: at once on every deactivation or disabling, and before OnDestroy.
// - Start: once, in step 3 of the next frame after the first OnEnable, before the first
//   Update; never inside the creating call. Pending Starts run in creation order.
// - Update (step 4) and LateUpdate (step 7): every enabled behaviour on an active object
//   whose Start has run, in creation order.
// - OnDestroy: when the object or the component is destroyed, if Awake had run.
// - OnApplicationPause/Focus/Quit: broadcast by Application to every enabled behaviour on
//   an active object, in creation order.
// An exception that leaves a hook is logged with Log::Error; the frame goes on.
// Disabling a behaviour doesn't stop its routines; deactivating or destroying its object does
// (see Routine.h).
//
// Named invocations: Invoke(name, delay), InvokeRepeating(name, firstDelay, rate), either by
// a method registered with RegisterInvokable or with the callable given. Rules:
// - Scaled time. An invocation is due once Time::time reaches its due time (within 0.1 ms)
//   and never in the frame it was scheduled (a delay of 0 runs in the next frame; so does a
//   NaN one, logged).
// - Due invocations run in step 5 after the routines, in the order they were scheduled.
// - A repeating one first runs after firstDelay, then every rate seconds counted from its
//   previous due time (no drift); it runs at most once per frame, catching up over frames.
// - They go on while the host is disabled or inactive and end when it is destroyed.
// - Scheduling the same name again adds another invocation; CancelInvoke(name) ends all of
//   that name on this behaviour.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour;
namespace detail {
template <class T>
void NoteBehaviourHooks(T* behaviour);
}

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and OnEnable has run.
    bool isActiveAndEnabled() const { return enableCalled_; }

    // ---- routines ----
    // Refused (null handle, error logged) while the object is inactive in the hierarchy.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string name, Routine routine);
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<Routine, F&>>>
    Coroutine StartCoroutine(F fn) {
        return StartRoutineFactory(std::string(), std::function<Routine()>(std::move(fn)));
    }
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<Routine, F&>>>
    Coroutine StartCoroutine(std::string name, F fn) {
        return StartRoutineFactory(std::move(name), std::function<Routine()>(std::move(fn)));
    }
    void StopCoroutine(Coroutine handle);
    // Stops every routine of this behaviour started under that name.
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    bool IsCoroutineRunning(Coroutine handle) const;

    // ---- named invocations ----
    void RegisterInvokable(std::string name, std::function<void()> method);
    void Invoke(std::string_view name, float delay);
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float firstDelay, float rate);
    void InvokeRepeating(std::string name, float firstDelay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    Behaviour();
    Behaviour(const Behaviour& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct detail::Kernel;
    friend struct detail::Scheduler;
    template <class T>
    friend void detail::NoteBehaviourHooks(T* behaviour);

    // True when T keeps the empty Update of this class: the frame loop need not call it. An
    // override the engine can't name (protected or private in T) counts as one.
    template <class T>
    static constexpr bool KeepsEmptyUpdate() {
        if constexpr (requires { &T::Update; }) return std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        else return false;
    }
    template <class T>
    static constexpr bool KeepsEmptyLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
        else return false;
    }

    Coroutine StartRoutineFactory(std::string name, std::function<Routine()> fn);
    void Schedule(std::string name, float delay, float rate, std::function<void()> fn);
    const std::function<void()>* FindInvokable(std::string_view name) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Whether the frame loop calls Update / LateUpdate: false only for a type known to keep
    // the empty ones (set by AddComponent).
    bool callsUpdate_ = true;
    bool callsLateUpdate_ = true;
    int behaviourIndex_ = -1;  // in the engine's behaviour list
    int updaterIndex_ = -1, lateUpdaterIndex_ = -1;  // in its Update and LateUpdate lists
    std::vector<uint32_t> routines_;     // scheduler task slots
    std::vector<uint32_t> invocations_;  // invocation slots
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

namespace detail {
template <class T>
void NoteBehaviourHooks(T* behaviour) {
    Behaviour* b = behaviour;
    b->callsUpdate_ = !Behaviour::KeepsEmptyUpdate<T>();
    b->callsLateUpdate_ = !Behaviour::KeepsEmptyLateUpdate<T>();
}
}  // namespace detail

}  // namespace engine
