#pragma once
// Services polled by the frame loop in step 2 (after input): finished HTTP transfers, scene
// loads and hand-offs from other threads are marked done here, on the main thread.
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace detail {
std::string HookLabel(std::string_view name, const std::source_location& where);
}

class FrameHooks {
public:
    using Hook = std::function<void()>;

    // Registers a hook; hooks run in registration order. Returns an id for removal. A hook
    // that throws is named in the error line by `name`, else by the file and line that
    // added it, and the hooks after it still run.
    static int Add(Hook hook, std::string_view name = {},
                   std::source_location where = std::source_location::current()) {
        auto& s = State();
        int id = s.nextId++;
        s.hooks.push_back({id, std::make_shared<Hook>(std::move(hook)),
                           std::make_shared<const std::string>(detail::HookLabel(name, where))});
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
            if (!keep) continue;
            std::shared_ptr<const std::string> label = s.hooks[i].label;
            try {
                (*keep)();
            } catch (const std::exception& e) {
                Log::Error("Exception in the frame hook " + *label + ": " + e.what());
            } catch (...) {
                Log::Error("Exception in the frame hook " + *label + ": unknown exception");
            }
        }
        if (--s.depth == 0) Compact();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Hook> hook;
        std::shared_ptr<const std::string> label;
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
