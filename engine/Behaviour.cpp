/*
 * Runs callables after a delay in scaled time and hands routine calls on to the scheduler. A
 * request goes from the Behaviour methods, which resolve names and check values, to a slot in a
 * shared table, with a matching entry in a heap ordered by due time. Each host also lists its own
 * slots, so cancelling needs no search of the table. Freeing a slot raises its generation, which
 * makes heap entries left behind stale, to be skipped or swept out later. RunDueInvocations first
 * collects what is due and then calls it.
 */
#include "engine/Behaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineInternal.h"
#include "engine/Time.h"

namespace engine {

using detail::Kernel;
using detail::Scheduler;

Behaviour::Behaviour() = default;

// A copy starts fresh: only the enabled flag comes along.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) { Kernel::SetEnabled(this, value); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Scheduler::Start(this, std::string(), std::move(routine), nullptr);
}

Coroutine Behaviour::StartCoroutine(std::string name, Routine routine) {
    return Scheduler::Start(this, std::move(name), std::move(routine), nullptr);
}

Coroutine Behaviour::StartRoutineFactory(std::string name, std::function<Routine()> fn) {
    // The callable lives on the heap so that a lambda coroutine's captures stay put.
    auto factory = std::make_unique<std::function<Routine()>>(std::move(fn));
    return Scheduler::Start(this, std::move(name), Routine(), std::move(factory));
}

void Behaviour::StopCoroutine(Coroutine handle) { Scheduler::Stop(handle); }

void Behaviour::StopCoroutine(std::string_view name) { Scheduler::StopNamed(this, name); }

void Behaviour::StopAllCoroutines() { Scheduler::StopHost(this); }

bool Behaviour::IsCoroutineRunning(Coroutine handle) const { return Scheduler::IsRunning(handle); }

// ---- named invocations ----

void Behaviour::RegisterInvokable(std::string name, std::function<void()> method) {
    // Registering a name again replaces its callable; invocations already scheduled hold their own
    // copy and keep the old one.
    for (auto& [n, fn] : invokables_) {
        if (n == name) {
            fn = std::move(method);
            return;
        }
    }
    invokables_.emplace_back(std::move(name), std::move(method));
}

const std::function<void()>* Behaviour::FindInvokable(std::string_view name) const {
    for (const auto& [n, fn] : invokables_) {
        // The pointer leads into the vector and may dangle after the next registration, so callers
        // copy the callable at once.
        if (n == name) return &fn;
    }
    Log::Error("Invoke: '" + std::string(name) + "' is not a method registered on '" +
               this->name() + "'");
    return nullptr;
}

void Behaviour::Invoke(std::string_view name, float delay) {
    if (const auto* fn = FindInvokable(name)) Schedule(std::string(name), delay, 0.0f, *fn);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    Schedule(std::move(name), delay, 0.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string_view name, float firstDelay, float rate) {
    if (const auto* fn = FindInvokable(name)) Schedule(std::string(name), firstDelay, rate, *fn);
}

void Behaviour::InvokeRepeating(std::string name, float firstDelay, float rate,
                                std::function<void()> fn) {
    // Written as a negation so that a NaN rate is caught too. A rate of 0 marks an invocation that
    // runs once.
    if (!(rate > 0.0f)) {
        Log::Error("InvokeRepeating '" + name + "' on '" + this->name() +
                   "': the rate must be above 0; it runs once");
        rate = 0.0f;
    }
    Schedule(std::move(name), firstDelay, rate, std::move(fn));
}

void Behaviour::Schedule(std::string name, float delay, float rate, std::function<void()> fn) {
    if (!fn) return;
    if (!IsAlive()) return;
    if (std::isnan(delay)) {
        // A NaN due time would break the order of every other invocation.
        Log::Error("Invoke '" + name + "' on '" + this->name() +
                   "': a delay of NaN runs in the next frame");
        delay = 0.0f;
    }
    Scheduler::Schedule(this, std::move(name), delay, rate, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) { Scheduler::Cancel(this, &name); }

void Behaviour::CancelInvoke() { Scheduler::Cancel(this, nullptr); }

bool Behaviour::IsInvoking(std::string_view name) const { return Scheduler::IsInvoking(this, &name); }

bool Behaviour::IsInvoking() const { return Scheduler::IsInvoking(this, nullptr); }

namespace detail {

namespace {
bool LaterInvoke(const Scheduler::InvokeEntry& a, const Scheduler::InvokeEntry& b) {
    // The standard heap functions keep the largest element in front; the reversed comparison puts
    // the earliest due time there.
    return a.due > b.due;
}
}  // namespace

void Scheduler::Schedule(Behaviour* host, std::string name, double delay, double rate,
                         std::function<void()> fn) {
    Scheduler& s = Get();
    uint32_t slot;
    // Freed slots are reused before the table grows; the generation tells the new occupant from
    // heap entries of the old one.
    if (!s.freeInvokes.empty()) {
        slot = s.freeInvokes.back();
        s.freeInvokes.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.invokes.size());
        s.invokes.emplace_back();
    }
    InvokeRecord& r = s.invokes[slot];
    r.host = host;
    r.name = std::move(name);
    r.fn = std::move(fn);
    r.due = Time::timeAsDouble() + std::max(delay, 0.0);
    r.rate = rate;
    r.seq = s.nextInvokeSeq++;
    // Holds a delay of 0 back for a frame: scheduled in Update of frame 7, it is already due in
    // that frame's pass but deferred, and runs in frame 8.
    r.frame = Time::frameCount();
    r.inUse = true;
    host->invocations_.push_back(slot);
    s.invokeHeap.push_back({r.due, slot, r.generation});
    std::push_heap(s.invokeHeap.begin(), s.invokeHeap.end(), LaterInvoke);
}

void Scheduler::FreeInvoke(uint32_t slot) {
    Scheduler& s = Get();
    InvokeRecord& r = s.invokes[slot];
    // A second free of the same slot would list it as free twice, and two invocations could then
    // share it.
    if (!r.inUse) return;
    if (Behaviour* host = r.host.Get()) {
        auto& list = host->invocations_;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    }
    r.inUse = false;
    if (++r.generation == 0) r.generation = 1;
    r.host.Reset();
    // Keeps the callable alive until return, when the slot is fully released: destructors of its
    // captures may call back into the scheduler and must not meet a half-freed record.
    std::function<void()> drop = std::move(r.fn);
    r.fn = nullptr;
    r.name.clear();
    s.freeInvokes.push_back(slot);
    ++s.staleInvokes;
}

void Scheduler::Cancel(Behaviour* host, const std::string_view* name) {
    if (host->invocations_.empty()) return;
    Scheduler& s = Get();
    // Loops over a copy because FreeInvoke erases from the host's own list.
    std::vector<uint32_t> slots = host->invocations_;
    for (uint32_t slot : slots) {
        if (!name || s.invokes[slot].name == *name) FreeInvoke(slot);
    }
}

bool Scheduler::IsInvoking(const Behaviour* host, const std::string_view* name) {
    if (!name) return !host->invocations_.empty();
    Scheduler& s = Get();
    for (uint32_t slot : host->invocations_) {
        if (s.invokes[slot].name == *name) return true;
    }
    return false;
}

void Scheduler::RunDueInvocations() {
    Scheduler& s = Get();
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble() + kDueEpsilon;
    auto& due = s.invokeScratch;
    due.clear();
    while (!s.invokeHeap.empty() && s.invokeHeap.front().due <= now) {
        std::pop_heap(s.invokeHeap.begin(), s.invokeHeap.end(), LaterInvoke);
        InvokeEntry e = s.invokeHeap.back();
        s.invokeHeap.pop_back();
        const InvokeRecord& r = s.invokes[e.slot];
        // The slot was freed, and perhaps taken again, after this entry was pushed; the entry no
        // longer stands for anything.
        if (!r.inUse || r.generation != e.generation) {
            if (s.staleInvokes > 0) --s.staleInvokes;
            continue;
        }
        if (r.frame < frame) {
            due.push_back(e);
        } else {
            s.invokeDeferred.push_back(e);
        }
    }
    // Put back only after the loop above has ended; pushed inside it, these entries are still due
    // and would be popped again without end.
    for (const InvokeEntry& e : s.invokeDeferred) {
        s.invokeHeap.push_back(e);
        std::push_heap(s.invokeHeap.begin(), s.invokeHeap.end(), LaterInvoke);
    }
    s.invokeDeferred.clear();

    // Same frame: in the order they were scheduled.
    auto bySeq = [&s](const InvokeEntry& a, const InvokeEntry& b) {
        return s.invokes[a.slot].seq < s.invokes[b.slot].seq;
    };
    // Due time decides only whether an entry runs, not its place: if A was scheduled before B, and
    // A is due at 2.0 and B at 1.9, A still runs first when one frame collects both. A repeating
    // invocation keeps its first sequence number.
    if (!std::is_sorted(due.begin(), due.end(), bySeq)) std::sort(due.begin(), due.end(), bySeq);

    for (size_t i = 0; i < due.size(); ++i) {
        const InvokeEntry e = due[i];
        InvokeRecord* r = &s.invokes[e.slot];
        // Checked again because a callback earlier in this loop may have cancelled this invocation
        // or destroyed its host.
        if (!r->inUse || r->generation != e.generation) continue;
        Behaviour* host = r->host.Get();
        if (!host) {
            FreeInvoke(e.slot);
            continue;
        }
        std::string name = r->name;
        // Moved out of the record so that a callback which cancels itself doesn't destroy the
        // callable while it is running.
        std::function<void()> fn = std::move(r->fn);
        const bool repeating = r->rate > 0.0;
        if (repeating) {
            // Counts from the old due time, not from now. With due 1.0, rate 0.5 and a frame at
            // 2.2, this call moves it to 1.5; the following frames run it for 1.5 and 2.0 until it
            // has caught up.
            r->due += r->rate;
            r->frame = frame;
            s.invokeHeap.push_back({r->due, e.slot, e.generation});
            std::push_heap(s.invokeHeap.begin(), s.invokeHeap.end(), LaterInvoke);
        } else {
            // Freed before the call, so within its own callback a one-shot no longer counts as
            // pending, and scheduling the same name again adds a new invocation.
            FreeInvoke(e.slot);
        }
        // The error line's text is put together only when there is one: the host stays
        // readable until the end of the frame even when the call destroyed it.
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Exception in invocation '" + name + "' of '" + host->name() + "': " + ex.what());
        } catch (...) {
            Log::Error("Exception in invocation '" + name + "' of '" + host->name() + "'");
        }
        if (repeating) {
            r = &s.invokes[e.slot];  // the table may have grown during the call
            // The callable goes back only if the slot still belongs to this invocation; after a
            // cancel the generation differs, and the callable is dropped here.
            if (r->inUse && r->generation == e.generation && !r->fn) r->fn = std::move(fn);
        }
    }
    due.clear();

    // Sweeps stale entries once they are counted as more than 256 and over half the heap: 300
    // against 500 entries starts it, 300 against 700 doesn't. Erasing breaks the heap order, so it
    // is rebuilt.
    if (s.staleInvokes > 256 && s.staleInvokes * 2 > s.invokeHeap.size()) {
        std::erase_if(s.invokeHeap, [&s](const InvokeEntry& e) {
            const InvokeRecord& r = s.invokes[e.slot];
            return !r.inUse || r.generation != e.generation;
        });
        std::make_heap(s.invokeHeap.begin(), s.invokeHeap.end(), LaterInvoke);
        s.staleInvokes = 0;
    }
}

}  // namespace detail
}  // namespace engine
