/*
 * Carries work to the main thread through two lists: posts from other threads append to a shared
 * list under queueLock_, and Update moves that list into a member list and runs it unlocked. An
 * atomic empty flag spares idle frames the lock. The dispatcher's coming and going is recorded
 * under the same lock that posts take, so checking the dispatcher or its epoch and appending the
 * action form one step. The focus and pause callback lists are kept apart from this and take no
 * lock.
 */
#include "core/RuntimeHelper.h"

#include <stdexcept>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/MainThread.h"

namespace {

// Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be null;
// the callers pass std::current_exception() from inside a catch block.
std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RuntimeHelper::RuntimeHelper() = default;

RuntimeHelper::~RuntimeHelper() = default;

// The hook sits in a function-local static, so repeated calls add it once. Outside play no object
// is made: IsInitialized then answers true while Instance still returns null, which callers have
// to check for.
void RuntimeHelper::Init() {
    // A fresh engine (tests reset it) starts without dispatcher and with empty lists.
    static const int resetHook = engine::Engine::AddResetHook([] { ResetState(); });
    (void)resetHook;
    if (IsInitialized()) return;
    if (!engine::Application::isPlaying()) {
        mIsDummy = true;
        return;
    }
    engine::GameObject* host = engine::GameObject::Create("RuntimeHelper");
    engine::Object::DontDestroyOnLoad(host);
    SetDispatcher(host->AddComponent<RuntimeHelper>());
}

bool RuntimeHelper::IsInitialized() { return mIsDummy || mInstance.Get() != nullptr; }

RuntimeHelper* RuntimeHelper::Instance() {
    Init();
    return mInstance.Get();
}

void RuntimeHelper::SetDispatcher(RuntimeHelper* helper) {
    mInstance = helper;
    {
        std::lock_guard lock(queueLock_);
        // Counts only the loss of a real dispatcher: with the epoch at 3, SetDispatcher(nullptr)
        // makes it 4 and a second such call leaves it at 4. Installing a dispatcher does not
        // change it.
        if (hasDispatcher_ && !helper) ++dispatcherEpoch_;
        hasDispatcher_ = helper != nullptr;
    }
    if (helper)
        engine::MainThread::SetPoster([](engine::MainThread::Action a) { RunOnMainThread(std::move(a)); });
    else
        engine::MainThread::SetPoster({});
}

void RuntimeHelper::RunOnMainThread(Action action) {
    if (!action) throw std::invalid_argument("action");
    if (mIsDummy) return;
    std::lock_guard lock(queueLock_);
    if (!hasDispatcher_) {
        engine::Log::Error("Using RunOnMainThread without initializing Helper.");
        return;
    }
    mToMainThreadQueue.push_back(std::move(action));
    mIsToMainThreadQueueEmpty = false;
}

uint64_t RuntimeHelper::DispatcherEpoch() {
    std::lock_guard lock(queueLock_);
    return dispatcherEpoch_;
}

void RuntimeHelper::RunOnMainThreadFrom(uint64_t epoch, Action action) {
    if (!action) throw std::invalid_argument("action");
    if (mIsDummy) return;
    std::lock_guard lock(queueLock_);
    // Tested before hasDispatcher_ so that a late worker is dropped without the error line. It
    // also keeps a worker started under epoch 2 from posting to a dispatcher created after the
    // epoch became 3.
    if (epoch != dispatcherEpoch_) return;
    if (!hasDispatcher_) {
        engine::Log::Error("Using RunOnMainThread without initializing Helper.");
        return;
    }
    mToMainThreadQueue.push_back(std::move(action));
    mIsToMainThreadQueueEmpty = false;
}

RuntimeHelper::Action RuntimeHelper::ToMainThread(Action act) {
    static const Action nothing = [] {};
    if (!act) return nothing;
    // The returned action holds its own copy of act, so it may be called many times, and each call
    // posts once.
    return [act] { RunOnMainThread(act); };
}

void RuntimeHelper::Update() {
    if (mIsDummy) return;
    // The flag is read without the lock; a post missed here is picked up next frame. The member
    // list is tested too, because a batch cut short by an exception leaves actions there while the
    // shared list is empty.
    if (mIsToMainThreadQueueEmpty && localToMainThreadQueue.empty()) return;
    if (!mIsToMainThreadQueueEmpty) {
        // Held only while moving. The mutex is not recursive, so an action that posts would
        // deadlock if it ran under this lock.
        std::lock_guard lock(queueLock_);
        for (auto& a : mToMainThreadQueue) localToMainThreadQueue.push_back(std::move(a));
        mToMainThreadQueue.clear();
        mIsToMainThreadQueueEmpty = true;
    }
    // Taken out before it runs: a throwing action never runs twice.
    size_t i = 0;
    while (i < localToMainThreadQueue.size()) {
        Action action = std::move(localToMainThreadQueue[i++]);
        try {
            action();
        } catch (...) {
            engine::Log::Error("RuntimeHelper: a main-thread action failed: " + Describe(std::current_exception()) +
                               "; " + std::to_string(localToMainThreadQueue.size() - i) +
                               " more run next frame");
            break;
        }
    }
    // With five actions of which the third throws, i is 3: the log reports 2 more, and the first
    // three entries go.
    localToMainThreadQueue.erase(localToMainThreadQueue.begin(),
                                 localToMainThreadQueue.begin() + static_cast<std::ptrdiff_t>(i));
}

void RuntimeHelper::OnDisable() {
    if (mInstance.Get() == this) SetDispatcher(nullptr);
}

void RuntimeHelper::RunCallbacks(std::vector<Registered>& list, bool state, const char* eventName) {
    // A copy: a callback may add or remove callbacks.
    std::vector<Registered> copy = list;
    for (auto& r : copy) {
        try {
            // Each call has its own try, so a failing callback does not keep the later ones from
            // running.
            r.callback(state);
        } catch (...) {
            engine::Log::Error(std::string(eventName) + Describe(std::current_exception()));
        }
    }
}

void RuntimeHelper::OnApplicationFocus(bool focused) {
    RunCallbacks(mFocusCallbackQueue, focused, "RuntimeHelper: exception in the focus event callback: ");
}

void RuntimeHelper::OnApplicationPause(bool paused) {
    RunCallbacks(mPauseCallbackQueue, paused, "RuntimeHelper: exception in the pause event callback: ");
}

engine::Coroutine RuntimeHelper::StartCoroutineOnHelper(engine::Routine routine) {
    if (!routine.valid()) return {};
    RuntimeHelper* h = Instance();
    return h ? h->StartCoroutine(std::move(routine)) : engine::Coroutine{};
}

void RuntimeHelper::StopCoroutineOnHelper(engine::Coroutine routine) {
    if (!routine) return;
    if (RuntimeHelper* h = Instance()) h->StopCoroutine(routine);
}

int RuntimeHelper::AddFocusCallback(StateCallback callback) {
    // 0 means not registered; real ids start at 1 and are shared by both lists, so an id from one
    // list matches nothing in the other.
    if (!callback) return 0;
    int id = nextCallbackId_++;
    mFocusCallbackQueue.push_back({id, std::move(callback)});
    return id;
}

void RuntimeHelper::RemoveFocusCallback(int id) {
    std::erase_if(mFocusCallbackQueue, [id](const Registered& r) { return r.id == id; });
}

int RuntimeHelper::AddPauseCallback(StateCallback callback) {
    if (!callback) return 0;
    int id = nextCallbackId_++;
    mPauseCallbackQueue.push_back({id, std::move(callback)});
    return id;
}

void RuntimeHelper::RemovePauseCallback(int id) {
    std::erase_if(mPauseCallbackQueue, [id](const Registered& r) { return r.id == id; });
}

void RuntimeHelper::DestroyProxy() {
    if (!IsInitialized()) return;
    if (!mIsToMainThreadQueueEmpty || !mFocusCallbackQueue.empty() || !mPauseCallbackQueue.empty()) return;
    if (RuntimeHelper* h = mInstance.Get()) {
        if (!h->localToMainThreadQueue.empty()) return;
        // Detached before the destroy, so that an OnDisable that follows finds mInstance changed
        // and does nothing.
        SetDispatcher(nullptr);
        engine::Object::Destroy(h->gameObject());
    }
    mIsDummy = false;
}

size_t RuntimeHelper::PendingCount() {
    std::lock_guard lock(queueLock_);
    size_t n = mToMainThreadQueue.size();
    if (RuntimeHelper* h = mInstance.Get()) n += h->localToMainThreadQueue.size();
    return n;
}

// Clearing the list and raising the epoch happen under one lock, so a worker's post is either
// cleared here or refused afterwards. nextCallbackId_ runs on, so an id from before the reset
// cannot remove a newer callback.
void RuntimeHelper::ResetState() {
    {
        std::lock_guard lock(queueLock_);
        mToMainThreadQueue.clear();
        mIsToMainThreadQueueEmpty = true;
        if (hasDispatcher_) ++dispatcherEpoch_;
        hasDispatcher_ = false;
    }
    mInstance.Reset();
    mIsDummy = false;
    mFocusCallbackQueue.clear();
    mPauseCallbackQueue.clear();
    engine::MainThread::SetPoster({});
}
