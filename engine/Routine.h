#pragma once
// Timed routines: C++20 coroutines returning `Routine`, started on a host behaviour.
//
//   Routine Popup::Open() {
//       co_await WaitSeconds{0.3f};          // scaled time
//       co_await WaitUntil{[this] { return ready_; }};
//       co_await LoadNext();                 // nested routine: resumes here in the frame it ends
//   }
//   StartCoroutine(Open());                  // runs at once up to the first wait
//
// Timing rules (frame steps as in Engine.h):
// - Starting a routine runs it synchronously up to its first wait.
// - A wait begun in frame N never ends before frame N+1, except EndOfFrame, which ends in
//   step 9 of the frame it was begun in (or of the next frame when begun during step 9).
// - NextFrame, WaitSeconds, WaitSecondsRealtime, WaitUntil, WaitWhile and async operations
//   resume in step 5, all due routines in the order they were started.
// - WaitSeconds counts scaled time (Time::time), WaitSecondsRealtime unscaled time
//   (Time::unscaledTime); a wait of 0 or less lasts one frame, and so does a NaN one
//   (logged). A due time counts as reached within 0.1 ms, so fixed steps that don't sum
//   exactly still end on the expected frame.
// - WaitUntil/WaitWhile test their predicate when awaited (a satisfied one doesn't wait) and
//   then once per frame in step 5; async operations likewise: one already done doesn't wait,
//   otherwise the routine resumes in step 5 of the frame the operation was marked done.
// - `co_await other()` runs the inner routine at once; the outer resumes in the same frame
//   (the same step) the inner ends. An exception of the inner reaches the outer there.
// - A routine is owned by its host behaviour: stopping it, or deactivating or destroying the
//   host's object, ends it; a stopped routine is never resumed. A routine that is running at
//   that moment goes on until its next wait and ends there, even at a wait that is already
//   satisfied or a nested routine (which then doesn't run).
// - An exception that leaves a routine is logged with Log::Error and ends that routine only.
// Pass lambdas to StartCoroutine rather than calling them: a lambda coroutine's captures live
// in the lambda object, which the engine then keeps for as long as the routine runs.
// A predicate that captures by value something with a destructor (a string, a shared_ptr) is
// made as a named local before the co_await: g++ 12 destroys a lambda built inside a co_await
// expression twice.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/AsyncOperation.h"

namespace engine {

class Behaviour;

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
// These two have constructors on purpose: g++ 12 destroys an aggregate temporary of a
// co_await expression twice, which frees a predicate's captures twice.
struct WaitUntil {
    WaitUntil() = default;
    WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile() = default;
    WaitWhile(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
};

namespace detail {
struct RoutineTask;
struct Scheduler;
}  // namespace detail

// Handle of a started routine (for StopCoroutine); null when the start was refused.
class Coroutine {
public:
    Coroutine() = default;
    explicit operator bool() const { return generation_ != 0; }
    bool operator==(const Coroutine& o) const = default;

private:
    friend struct detail::Scheduler;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
// Wait registration of the scheduler. Each returns true: the routine suspends; when the
// task is gone or stopped nothing is registered and the scheduler ends it.
bool AwaitNextFrame(RoutineTask* task, std::coroutine_handle<> h);
bool AwaitEndOfFrame(RoutineTask* task, std::coroutine_handle<> h);
bool AwaitSeconds(RoutineTask* task, std::coroutine_handle<> h, double seconds, bool realtime);
bool AwaitPredicate(RoutineTask* task, std::coroutine_handle<> h, std::function<bool()> pred,
                    bool whileTrue);
bool AwaitOperation(RoutineTask* task, std::coroutine_handle<> h,
                    std::shared_ptr<AsyncOperation> keep, AsyncOperation* op);
void SetLeaf(RoutineTask* task, std::coroutine_handle<> h);
// True once the routine was stopped while it ran: its next wait ends it, even one that
// would not suspend.
bool Stopped(const RoutineTask* task);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

private:
    friend struct detail::Scheduler;
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;

    template <class Register>
    struct WaitAwaiter {
        Register reg;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h) { return reg(h.promise().task, h); }
        void await_resume() const noexcept {}
    };
    template <class F>
    static WaitAwaiter<F> MakeWait(F f) {
        return WaitAwaiter<F>{std::move(f)};
    }

    // The readiness tests below sit in await_suspend, where the task is known, so that a
    // stopped routine ends at a wait that is already satisfied too.
    struct PredicateAwaiter {
        std::function<bool()> pred;
        bool whileTrue;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h) {
            detail::RoutineTask* task = h.promise().task;
            if (detail::Stopped(task)) return true;
            if (!pred || pred() != whileTrue) return false;
            return detail::AwaitPredicate(task, h, std::move(pred), whileTrue);
        }
        void await_resume() const noexcept {}
    };

    struct OperationAwaiter {
        std::shared_ptr<AsyncOperation> keep;
        AsyncOperation* op;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h) {
            detail::RoutineTask* task = h.promise().task;
            if (detail::Stopped(task)) return true;
            if (!op || op->isDone()) return false;
            return detail::AwaitOperation(task, h, std::move(keep), op);
        }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle outer) {
            if (detail::Stopped(outer.promise().task)) return std::noop_coroutine();
            if (!inner || inner.done()) return outer;
            inner.promise().task = outer.promise().task;
            inner.promise().continuation = outer;
            detail::SetLeaf(outer.promise().task, inner);
            return inner;
        }
        void await_resume() const {
            if (inner && inner.promise().error) {
                std::exception_ptr e = std::exchange(inner.promise().error, nullptr);
                std::rethrow_exception(e);
            }
        }
    };

public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    detail::SetLeaf(p.task, p.continuation);
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        auto await_transform(NextFrame) {
            return MakeWait([](detail::RoutineTask* t, std::coroutine_handle<> h) {
                return detail::AwaitNextFrame(t, h);
            });
        }
        auto await_transform(EndOfFrame) {
            return MakeWait([](detail::RoutineTask* t, std::coroutine_handle<> h) {
                return detail::AwaitEndOfFrame(t, h);
            });
        }
        auto await_transform(WaitSeconds w) {
            return MakeWait([s = w.seconds](detail::RoutineTask* t, std::coroutine_handle<> h) {
                return detail::AwaitSeconds(t, h, s, false);
            });
        }
        auto await_transform(WaitSecondsRealtime w) {
            return MakeWait([s = w.seconds](detail::RoutineTask* t, std::coroutine_handle<> h) {
                return detail::AwaitSeconds(t, h, s, true);
            });
        }
        PredicateAwaiter await_transform(WaitUntil w) { return {std::move(w.predicate), false}; }
        PredicateAwaiter await_transform(WaitWhile w) { return {std::move(w.predicate), true}; }

        // Async operations: held by shared pointer (kept alive while waited on) or by
        // reference (the caller keeps it alive).
        template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
        OperationAwaiter await_transform(const std::shared_ptr<T>& op) {
            return {op, op.get()};
        }
        template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
        OperationAwaiter await_transform(T& op) {
            return {nullptr, &op};
        }

        NestedAwaiter await_transform(Routine&& r) { return {r.h_}; }
        NestedAwaiter await_transform(Routine& r) { return {r.h_}; }
    };
};

}  // namespace engine
