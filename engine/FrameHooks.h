#pragma once
// Services polled by the frame loop in step 2 (after input): finished HTTP transfers, scene
// loads and hand-offs from other threads are marked done here, on the main thread.
#include <functional>
#include <map>
#include <vector>

namespace engine {

class FrameHooks {
public:
    using Hook = std::function<void()>;

    // Registers a hook; hooks run in registration order. Returns an id for removal.
    static int Add(Hook hook) {
        auto& s = State();
        int id = s.nextId++;
        s.hooks[id] = std::move(hook);
        return id;
    }
    static void Remove(int id) { State().hooks.erase(id); }

    // Called by the frame loop. A hook may add or remove hooks while it runs.
    static void Run() {
        std::vector<int> ids;
        for (auto& [id, hook] : State().hooks) ids.push_back(id);
        for (int id : ids) {
            auto it = State().hooks.find(id);
            if (it != State().hooks.end()) {
                Hook copy = it->second;
                copy();
            }
        }
    }

private:
    struct Hooks {
        int nextId = 1;
        std::map<int, Hook> hooks;
    };
    static Hooks& State() {
        static Hooks state;
        return state;
    }
};

}  // namespace engine
