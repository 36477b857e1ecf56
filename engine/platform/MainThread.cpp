/*
 * Posted actions either wait in one shared queue or go straight to the installed poster, and that
 * choice is made under the queue's mutex. Outside code, whether a poster or an action, is called
 * after the lock is released. SetPoster drains the queue into the new poster in rounds, while
 * RunPending, run by the frame hook, drains it directly.
 */
#include "engine/platform/MainThread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<MainThread::Action> waiting;
    MainThread::Poster poster;
    bool handingOver = false;  // SetPoster is passing the waiting posts on
    std::atomic<bool> empty{true};
};

QueueState& MainQueue() {
    static QueueState state;
    return state;
}

// Registered while the program starts, on the main thread.
const int hookId = FrameHooks::Add([] { MainThread::RunPending(); }, "main-thread queue");

}  // namespace

void MainThread::Post(Action action) {
    if (!action) {
        Log::Error("MainThread: an empty action was posted; ignored");
        return;
    }
    auto& s = MainQueue();
    Poster poster;
    {
        std::lock_guard lock(s.mutex);
        if (!s.poster || s.handingOver) {
            s.waiting.push_back(std::move(action));
            s.empty = false;
            return;
        }
        // Called on a copy after the lock ends, so a poster that itself posts does not deadlock on
        // this non-recursive mutex.
        poster = s.poster;
    }
    poster(std::move(action));
}

void MainThread::SetPoster(Poster poster) {
    auto& s = MainQueue();
    std::vector<Action> handOver;
    {
        std::lock_guard lock(s.mutex);
        s.poster = poster;
        if (!poster) return;
        handOver.swap(s.waiting);
        s.empty = true;
        s.handingOver = true;
    }
    // Posts made while the waiting ones are passed on wait too and follow them, so the
    // installed queue gets everything in posting order.
    while (true) {
        for (auto& action : handOver) poster(std::move(action));
        handOver.clear();
        std::lock_guard lock(s.mutex);
        if (s.waiting.empty()) {
            // Cleared under the same lock that found the queue empty; with two separate locks a
            // post could slip in between and be left waiting.
            s.handingOver = false;
            return;
        }
        handOver.swap(s.waiting);
        s.empty = true;
    }
}

void MainThread::RunPending() {
    (void)hookId;
    auto& s = MainQueue();
    // Lets an idle frame skip the mutex; a post that just misses this read is run by the next
    // frame.
    if (s.empty) return;
    std::vector<Action> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.waiting);
        s.empty = true;
    }
    for (auto& action : batch) {
        SafeCall("MainThread: a posted action failed", action);
    }
}

size_t MainThread::PendingCount() {
    auto& s = MainQueue();
    std::lock_guard lock(s.mutex);
    return s.waiting.size();
}

}  // namespace engine
