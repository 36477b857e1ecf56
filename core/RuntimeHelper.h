#pragma once
#include <cstdint>
// The main-thread queue: the only way from a worker thread to the main thread. Any thread
// posts an action (RunOnMainThread); once per frame the dispatcher moves every waiting action
// out of the locked list and runs them on the main thread, in posting order, with no lock
// held (an action may post again; that one runs next frame). It also forwards the app's focus
// and pause changes to registered callbacks, and hosts routines for code without an object.
//
// Once created, the dispatcher is also the engine's MainThread poster, so engine services
// that hand work over reach the same queue.
//
// An action that throws ends that frame's batch: the exception is logged, and the actions
// after it in the batch run at the start of the next frame, ahead of newer posts, so a
// failing action never makes others vanish. Each action runs at most once.
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class RuntimeHelper : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using StateCallback = std::function<void(bool)>;

    RuntimeHelper();
    ~RuntimeHelper() override;

    // Creates the dispatcher once: a hidden object kept across scenes. Outside a running app
    // (no frame loop) it makes a dummy that ignores posts.
    static void Init();
    static void InitIfNeeded() { Init(); }
    static bool IsInitialized();
    static RuntimeHelper* Instance();

    // Any thread. A null action is an argument error (std::invalid_argument "action"); without
    // a dispatcher the action is dropped with the error "Using RunOnMainThread without
    // initializing Helper.".
    static void RunOnMainThread(Action action);
    // The dispatcher's lifetime count, raised whenever the dispatcher goes away. A worker
    // thread takes it when it starts and posts through RunOnMainThreadFrom, so that its posts
    // are dropped quietly once the dispatcher it began under is gone (an engine reset), with
    // no window between the check and the post.
    static uint64_t DispatcherEpoch();
    static void RunOnMainThreadFrom(uint64_t epoch, Action action);

    // An action that, when called, posts `act` with the arguments it was given; for a null
    // `act` one shared action that does nothing.
    static Action ToMainThread(Action act);
    template <class... A>
    static std::function<void(A...)> ToMainThread(std::function<void(A...)> act) {
        if (!act) return [](A...) {};
        return [act](A... args) { RunOnMainThread([act, args...] { act(args...); }); };
    }

    // Routines hosted by the dispatcher; a null routine does nothing.
    static engine::Coroutine StartCoroutineOnHelper(engine::Routine routine);
    static void StopCoroutineOnHelper(engine::Coroutine routine);

    // Each registration gets an id; adding a registered id again does nothing.
    static int AddFocusCallback(StateCallback callback);
    static void RemoveFocusCallback(int id);
    static int AddPauseCallback(StateCallback callback);
    static void RemovePauseCallback(int id);

    // Destroys the dispatcher when nothing is waiting and no callback is registered.
    static void DestroyProxy();

    // Actions posted and not yet taken (for diagnostics and tests).
    static size_t PendingCount();

    // The static state.
    static inline engine::Ref<RuntimeHelper> mInstance;
    static inline std::atomic<bool> mIsToMainThreadQueueEmpty{true};
    static inline std::atomic<bool> mIsDummy{false};

    std::vector<Action> localToMainThreadQueue;

protected:
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    struct Registered {
        int id;
        StateCallback callback;
    };
    static void RunCallbacks(std::vector<Registered>& list, bool state, const char* eventName);
    static void SetDispatcher(RuntimeHelper* helper);
    static void ResetState();

    static inline std::mutex queueLock_;
    static inline std::vector<Action> mToMainThreadQueue;  // guarded by queueLock_
    static inline std::atomic<bool> hasDispatcher_{false};
    static inline uint64_t dispatcherEpoch_ = 0;  // guarded by queueLock_
    static inline std::vector<Registered> mPauseCallbackQueue;
    static inline std::vector<Registered> mFocusCallbackQueue;
    static inline int nextCallbackId_ = 1;
};
