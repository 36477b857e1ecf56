/*
 * Runs routines for their host behaviours across frames. Start puts a routine into a reusable task
 * slot and Resume runs its innermost frame up to the next wait. The Await functions then file an
 * entry for that wait in the list or heap of its kind, and RunDue and RunEndOfFrame collect the
 * entries that have come due and resume their tasks. Entries are not taken out when a routine
 * ends; each carries a ticket, and Lookup drops those whose ticket no longer matches. All of this
 * state sits in the single Scheduler.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineInternal.h"
#include "engine/Time.h"

namespace engine::detail {

namespace {
std::string Describe(const RoutineTask& t) {
    Behaviour* host = t.host.Get();
    std::string where = host ? host->name() : std::string("?");
    return t.name.empty() ? "a routine of '" + where + "'" : "routine '" + t.name + "' of '" + where + "'";
}
// Sequence numbers are handed out by Start, so sorting by them gives start order, whichever list
// or heap an entry came from.
bool Earlier(const Scheduler::Entry& a, const Scheduler::Entry& b) { return a.seq < b.seq; }
// The standard heap functions keep the greatest element in front, so the comparison is reversed to
// bring the earliest due time there. Equal due times fall back to start order.
bool LaterDue(const Scheduler::Timed& a, const Scheduler::Timed& b) {
    return a.due != b.due ? a.due > b.due : a.e.seq > b.e.seq;
}
bool Usable(RoutineTask* t) { return t && t->inUse && !t->stopped; }
}  // namespace

// Allocated once and never deleted, so no static destructor tears down coroutine frames at exit.
Scheduler& Scheduler::Get() {
    static Scheduler* s = new Scheduler();
    return *s;
}

// Returns a null handle when the host is refused, the factory throws, or the routine is empty or
// already done. Otherwise the first stretch runs inside this call, so the routine may have ended
// by the time the caller gets its handle.
Coroutine Scheduler::Start(Behaviour* host, std::string name, Routine r,
                           std::unique_ptr<std::function<Routine()>> factory) {
    if (!host || !host->IsAlive() || host->tearingDown_) {
        Log::Error("StartCoroutine on a destroyed behaviour refused");
        return {};
    }
    GameObject* go = host->gameObject();
    if (!go || !go->activeInHierarchy()) {
        Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" +
                   (go ? go->name() : std::string("?")) + "' is inactive");
        return {};
    }
    // The factory is called only after the host checks, so a refused start runs none of the
    // caller's code.
    if (factory) {
        try {
            r = (*factory)();
        } catch (const std::exception& e) {
            Log::Error("Routine '" + name + "' of '" + go->name() + "' failed to start: " + e.what());
            return {};
        }
    }
    if (!r.valid() || r.done()) return {};

    Scheduler& s = Get();
    uint32_t slot;
    if (!s.freeTasks.empty()) {
        slot = s.freeTasks.back();
        s.freeTasks.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.tasks.size());
        s.tasks.push_back(std::make_unique<RoutineTask>());
        s.tasks.back()->slot = slot;
    }
    // Tasks are held by pointer, so this reference survives the vector growing when the routine
    // starts others during Resume.
    RoutineTask& t = *s.tasks[slot];
    t.root = std::move(r);
    t.factory = std::move(factory);
    t.leaf = t.root.h_;
    t.root.h_.promise().task = &t;
    t.host = host;
    t.name = std::move(name);
    t.seq = s.nextSeq++;
    t.wait = RoutineTask::Wait::None;
    t.inUse = true;
    t.running = false;
    t.stopped = false;
    host->routines_.push_back(slot);

    // The handle is filled in before Resume, because a routine that ends in its first stretch
    // raises the slot's generation, and the handle must keep the old one.
    Coroutine c;
    c.slot_ = slot;
    c.generation_ = t.generation;
    Resume(t);
    return c;
}

// Enters the leaf, which may be a nested routine; when that ends, control passes to its outer
// routine within the same call. On return the root is done, has been stopped, or is waiting.
void Scheduler::Resume(RoutineTask& t) {
    t.running = true;
    // Cleared before the frame runs: the entry that led here has left its heap, and Finish would
    // otherwise count it as stale.
    t.wait = RoutineTask::Wait::None;
    t.leaf.resume();
    t.running = false;
    // Tested before the stop flag, so an exception is still logged for a routine that was stopped
    // during its last stretch. Logging comes before Finish, which clears the host that Describe
    // names.
    if (t.root.done()) {
        if (std::exception_ptr e = t.root.h_.promise().error) {
            t.root.h_.promise().error = nullptr;
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            Log::Error("Exception in " + Describe(t) + ": " + what);
        }
        Finish(t);
    } else if (t.stopped) {
        Finish(t);
    }
}

// Ends a task that isn't executing and returns its slot to the free list; a second call does
// nothing.
void Scheduler::Finish(RoutineTask& t) {
    if (!t.inUse) return;
    Scheduler& s = Get();
    if (Behaviour* host = t.host.Get()) {
        auto& list = host->routines_;
        list.erase(std::remove(list.begin(), list.end(), t.slot), list.end());
    }
    // The entry stays in its heap, so it is only counted here; RunDue sweeps the heaps when the
    // count grows large.
    if (t.wait == RoutineTask::Wait::Seconds || t.wait == RoutineTask::Wait::Realtime) {
        ++s.staleTimed;
    }
    // Free the slot before the frames go: their destructors may start or stop routines.
    Routine root = std::move(t.root);
    auto factory = std::move(t.factory);
    auto op = std::move(t.opKeep);
    auto pred = std::move(t.predicate);
    t.host.Reset();
    t.op = nullptr;
    t.leaf = {};
    t.wait = RoutineTask::Wait::None;
    t.inUse = false;
    t.stopped = false;
    t.running = false;
    // Zero is skipped on wrap-around because a Coroutine with generation 0 reads as null.
    if (++t.generation == 0) t.generation = 1;
    // Makes queued entries of this task stale. If Register raised the ticket to 5, the entry holds
    // 5; after this step the task has 6 and Lookup rejects the entry, even once the slot is
    // reused.
    ++t.ticket;
    s.freeTasks.push_back(t.slot);
    // root, then the lambda that made it, are destroyed here.
    root = Routine();
    factory.reset();
}

RoutineTask* Scheduler::Lookup(const Entry& e) {
    Scheduler& s = Get();
    if (e.slot >= s.tasks.size()) return nullptr;
    RoutineTask* t = s.tasks[e.slot].get();
    if (!Usable(t) || t->ticket != e.ticket) return nullptr;
    return t;
}

void Scheduler::Stop(Coroutine c) {
    Scheduler& s = Get();
    if (!c || c.slot_ >= s.tasks.size()) return;
    RoutineTask& t = *s.tasks[c.slot_];
    if (!t.inUse || t.generation != c.generation_) return;
    // A frame can't be destroyed while it executes, so it is only marked; the code that set
    // running calls Finish once control is back.
    if (t.running) {
        t.stopped = true;
    } else {
        Finish(t);
    }
}

// False from the moment a stop is requested, even while the routine still runs on to its next
// wait.
bool Scheduler::IsRunning(Coroutine c) {
    Scheduler& s = Get();
    if (!c || c.slot_ >= s.tasks.size()) return false;
    RoutineTask& t = *s.tasks[c.slot_];
    return t.inUse && !t.stopped && t.generation == c.generation_;
}

void Scheduler::StopHost(Behaviour* host) {
    if (host->routines_.empty()) return;
    Scheduler& s = Get();
    // A copy, because Finish removes slots from the host's own list.
    std::vector<uint32_t> slots = host->routines_;
    for (uint32_t slot : slots) {
        RoutineTask& t = *s.tasks[slot];
        if (!t.inUse) continue;
        if (t.running) {
            t.stopped = true;
        } else {
            Finish(t);
        }
    }
}

// Names need not be unique: every routine of the host with this name is stopped.
void Scheduler::StopNamed(Behaviour* host, std::string_view name) {
    Scheduler& s = Get();
    std::vector<uint32_t> slots = host->routines_;
    for (uint32_t slot : slots) {
        RoutineTask& t = *s.tasks[slot];
        if (!t.inUse || t.name != name) continue;
        if (t.running) {
            t.stopped = true;
        } else {
            Finish(t);
        }
    }
}

// Makes h the frame to resume and raises the ticket, so the caller must build its entry after this
// call. On false it must store nothing.
bool Scheduler::Register(RoutineTask* t, std::coroutine_handle<> h, RoutineTask::Wait w) {
    if (!Usable(t)) return false;
    t->leaf = h;
    t->wait = w;
    ++t->ticket;
    return true;
}

void Scheduler::RunDue() {
    Scheduler& s = Get();
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble() + kDueEpsilon;
    const double unow = Time::unscaledTimeAsDouble() + kDueEpsilon;
    auto& due = s.scratch;
    due.clear();

    // Moves older entries to due and closes up the rest in place, in order. In frame 7, entries of
    // frames 6, 7, 6 give two due ones and leave the 7 at index 0.
    size_t w = 0;
    for (const Entry& e : s.nextFrame) {
        if (e.frame < frame) {
            due.push_back(e);
        } else {
            s.nextFrame[w++] = e;
        }
    }
    s.nextFrame.resize(w);

    auto popDue = [&](std::vector<Timed>& heap, double limit) {
        while (!heap.empty() && heap.front().due <= limit) {
            std::pop_heap(heap.begin(), heap.end(), LaterDue);
            Timed x = heap.back();
            heap.pop_back();
            if (x.e.frame < frame) {
                due.push_back(x.e);
            } else {
                // A zero-second wait begun in this frame is already due by time but must last
                // until the next one. It is set aside until the loop ends, since pushing it back
                // at once would make the loop pop it forever.
                s.deferred.push_back(x);
            }
        }
        for (const Timed& x : s.deferred) {
            heap.push_back(x);
            std::push_heap(heap.begin(), heap.end(), LaterDue);
        }
        s.deferred.clear();
    };
    popDue(s.timeHeap, now);
    popDue(s.realHeap, unow);

    w = 0;
    for (const Entry& e : s.polled) {
        if (e.frame < frame) {
            due.push_back(e);
        } else {
            s.polled[w++] = e;
        }
    }
    s.polled.resize(w);

    if (!std::is_sorted(due.begin(), due.end(), Earlier)) std::sort(due.begin(), due.end(), Earlier);

    for (size_t i = 0; i < due.size(); ++i) {
        const Entry e = due[i];
        // Looked up at its turn, not while collecting, since a routine resumed earlier in this
        // loop may have stopped this one.
        RoutineTask* t = Lookup(e);
        if (!t) continue;
        if (t->wait == RoutineTask::Wait::Predicate) {
            bool ready = false;
            // Counts as running: a predicate that stops the routine or destroys its host
            // must not free itself while it is being called.
            t->running = true;
            try {
                // WaitUntil passes whileTrue false and is ready when the predicate gives true;
                // WaitWhile passes true and is ready on false.
                ready = t->predicate() != t->whileTrue;
            } catch (const std::exception& ex) {
                Log::Error("Exception in the wait of " + Describe(*t) + ": " + ex.what());
                t->running = false;
                Finish(*t);
                continue;
            } catch (...) {
                Log::Error("Exception in the wait of " + Describe(*t));
                t->running = false;
                Finish(*t);
                continue;
            }
            t->running = false;
            if (t->stopped) {
                Finish(*t);
                continue;
            }
            if (!ready) {
                // Filed again unchanged: the ticket still matches, and the old frame number makes
                // it due in the next frame.
                s.polled.push_back(e);
                continue;
            }
            t->predicate = nullptr;
        } else if (t->wait == RoutineTask::Wait::Operation) {
            if (!t->op->isDone()) {
                s.polled.push_back(e);
                continue;
            }
            t->op = nullptr;
            t->opKeep.reset();
        }
        Resume(*t);
    }
    due.clear();

    // Stopped routines leave their time entries behind; drop them once they pile up.
    if (s.staleTimed > 256 && s.staleTimed * 2 > s.timeHeap.size() + s.realHeap.size()) {
        auto live = [&](const Timed& x) { return Lookup(x.e) != nullptr; };
        std::erase_if(s.timeHeap, [&](const Timed& x) { return !live(x); });
        std::erase_if(s.realHeap, [&](const Timed& x) { return !live(x); });
        std::make_heap(s.timeHeap.begin(), s.timeHeap.end(), LaterDue);
        std::make_heap(s.realHeap.begin(), s.realHeap.end(), LaterDue);
        s.staleTimed = 0;
    }
}

void Scheduler::RunEndOfFrame() {
    Scheduler& s = Get();
    auto& due = s.endScratch;
    due.clear();
    // Waits begun while these routines run go into the emptied list and so last until the next
    // frame's call.
    std::swap(due, s.endOfFrame);
    if (!std::is_sorted(due.begin(), due.end(), Earlier)) std::sort(due.begin(), due.end(), Earlier);
    for (size_t i = 0; i < due.size(); ++i) {
        if (RoutineTask* t = Lookup(due[i])) Resume(*t);
    }
    due.clear();
}

// Ends the tasks first, as Finish still adds to staleTimed, then empties the lists. Slots and
// their generations stay, so handles from before the reset don't match later routines.
void Scheduler::ResetAll() {
    Scheduler& s = Get();
    for (auto& t : s.tasks) {
        if (t->inUse) {
            t->running = false;
            Finish(*t);
        }
    }
    s.nextFrame.clear();
    s.polled.clear();
    s.endOfFrame.clear();
    s.timeHeap.clear();
    s.realHeap.clear();
    s.deferred.clear();
    s.staleTimed = 0;
    for (uint32_t i = 0; i < s.invokes.size(); ++i) {
        if (s.invokes[i].inUse) FreeInvoke(i);
    }
    s.invokeHeap.clear();
    s.invokeDeferred.clear();
    s.staleInvokes = 0;
}

// ---- wait registration ----

void SetLeaf(RoutineTask* task, std::coroutine_handle<> h) {
    // The leaf moves to a nested routine when it begins and back to the outer one when it ends, so
    // Resume enters the right frame.
    if (task) task->leaf = h;
}

bool Stopped(const RoutineTask* task) { return task && task->inUse && task->stopped; }

bool AwaitNextFrame(RoutineTask* t, std::coroutine_handle<> h) {
    if (Scheduler::Register(t, h, RoutineTask::Wait::NextFrame)) {
        Scheduler::Get().nextFrame.push_back({t->seq, t->slot, t->ticket, Time::frameCount()});
    }
    return true;
}

bool AwaitEndOfFrame(RoutineTask* t, std::coroutine_handle<> h) {
    if (Scheduler::Register(t, h, RoutineTask::Wait::EndOfFrame)) {
        Scheduler::Get().endOfFrame.push_back({t->seq, t->slot, t->ticket, Time::frameCount()});
    }
    return true;
}

bool AwaitSeconds(RoutineTask* t, std::coroutine_handle<> h, double seconds, bool realtime) {
    if (std::isnan(seconds)) {
        // A NaN due time would break the order of every other timed wait.
        Log::Error("A wait of NaN seconds in " + (t ? Describe(*t) : std::string("a routine")) +
                   " lasts one frame");
        seconds = 0.0;
    }
    auto w = realtime ? RoutineTask::Wait::Realtime : RoutineTask::Wait::Seconds;
    if (Scheduler::Register(t, h, w)) {
        Scheduler& s = Scheduler::Get();
        // Clock and heap must be picked together, because RunDue compares each heap with its own
        // clock.
        double base = realtime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
        auto& heap = realtime ? s.realHeap : s.timeHeap;
        // Half a second awaited at time 10.0 is due at 10.5. A negative wait is raised to 0, and
        // the stored frame then makes it last one frame.
        heap.push_back({base + std::max(seconds, 0.0), {t->seq, t->slot, t->ticket, Time::frameCount()}});
        std::push_heap(heap.begin(), heap.end(), LaterDue);
    }
    return true;
}

bool AwaitPredicate(RoutineTask* t, std::coroutine_handle<> h, std::function<bool()> pred,
                    bool whileTrue) {
    if (Scheduler::Register(t, h, RoutineTask::Wait::Predicate)) {
        // Set only after Register accepted the task. The awaiter has already tested the predicate
        // once, so the next test is RunDue's in a later frame.
        t->predicate = std::move(pred);
        t->whileTrue = whileTrue;
        Scheduler::Get().polled.push_back({t->seq, t->slot, t->ticket, Time::frameCount()});
    }
    return true;
}

bool AwaitOperation(RoutineTask* t, std::coroutine_handle<> h, std::shared_ptr<AsyncOperation> keep,
                    AsyncOperation* op) {
    if (Scheduler::Register(t, h, RoutineTask::Wait::Operation)) {
        // Null when the operation was awaited by reference; polling goes through op in both cases.
        t->opKeep = std::move(keep);
        t->op = op;
        Scheduler::Get().polled.push_back({t->seq, t->slot, t->ticket, Time::frameCount()});
    }
    return true;
}

}  // namespace engine::detail
