#pragma once
// Multicast event: Add returns a handle, Remove takes it back, Raise (or Invoke) calls every
// handler in the order added. Raising with no handler does nothing. A handler may remove
// itself or any other, or add new ones, during a raise: removed handlers that were not
// reached yet are skipped, added ones first run at the next raise. Copying an event gives
// an empty one (handlers usually capture their owner, which a copy doesn't share); moving
// keeps them.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

struct EventHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventHandle&) const = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        RemoveAll();
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    EventHandle Add(Handler handler) {
        if (!handler) return {};
        uint32_t id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        entries_.push_back(Entry{id, std::move(handler)});
        return EventHandle{id};
    }

    // Returns whether the handler was there.
    bool Remove(EventHandle handle) {
        if (!handle) return false;
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id != handle.id) continue;
            if (depth_ > 0) {
                it->id = 0;  // the handler may be running: dropped after the raise
                dirty_ = true;
            } else {
                entries_.erase(it);
            }
            return true;
        }
        return false;
    }

    void RemoveAll() {
        if (depth_ > 0) {
            for (auto& e : entries_) e.id = 0;
            dirty_ = true;
        } else {
            entries_.clear();
        }
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        struct Depth {
            Event* e;
            ~Depth() {
                if (--e->depth_ == 0 && e->dirty_) e->Compact();
            }
        } guard{this};
        ++depth_;
        // A deque keeps its elements in place when handlers are added during the raise.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].id != 0) entries_[i].fn(args...);
        }
    }
    void Invoke(Args... args) { Raise(args...); }

    bool empty() const { return count() == 0; }
    size_t count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        uint32_t id;
        Handler fn;
    };
    void Compact() {
        dirty_ = false;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }

    std::deque<Entry> entries_;
    uint32_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
