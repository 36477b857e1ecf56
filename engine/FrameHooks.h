#pragma once
// Services polled by the frame loop in step 2 (after input): finished HTTP transfers, scene
// loads and hand-offs from other threads are marked done here, on the main thread.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class FrameHooks {
public:
    using Hook = std::function<void()>;

    // Registers a hook; hooks run in registration order. Returns an id for removal.
    static int Add(Hook hook) {
        auto& s = State();
        int id = s.nextId++;
        s.hooks.push_back({id, std::make_shared<Hook>(std::move(hook))});
        return id;
    }

    // Safe while the hooks run: the entry is emptied now and dropped after the pass.
    static void Remove(int id) {
        auto& s = State();
        for (auto& e : s.hooks) {
            if (e.id == id) e.hook.reset();
        }
        if (s.depth == 0) Compact();
    }

    // Called by the frame loop. A hook may add or remove hooks while it runs; hooks added
    // during a pass run from the next pass on. No allocation on a steady frame.
    static void Run() {
        auto& s = State();
        ++s.depth;
        const size_t count = s.hooks.size();
        for (size_t i = 0; i < count && i < s.hooks.size(); ++i) {
            std::shared_ptr<Hook> keep = s.hooks[i].hook;  // survives a Remove from inside
            if (keep) (*keep)();
        }
        if (--s.depth == 0) Compact();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Hook> hook;
    };
    struct Hooks {
        int nextId = 1;
        int depth = 0;
        std::vector<Entry> hooks;
    };
    static Hooks& State() {
        static Hooks state;
        return state;
    }
    static void Compact() {
        auto& h = State().hooks;
        h.erase(std::remove_if(h.begin(), h.end(), [](const Entry& e) { return !e.hook; }), h.end());
    }
};

}  // namespace engine
