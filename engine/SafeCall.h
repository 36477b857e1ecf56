#pragma once
// Runs a hook, handler or callback whose failure must not end the frame: whatever it throws
// is logged as one error line and goes no further. Returns whether it ran without throwing.
//   SafeCall("MainThread: a posted action failed", action);
//     logs "MainThread: a posted action failed: <what>" (or the text alone for a non-standard
//     exception)
//   SafeCall(behaviour, "Awake", [b] { b->Awake(); });
//     logs "Exception in Awake of '<object name>': <what>"
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"

namespace engine {

class Object;

namespace detail {
void LogHookError(const Object* where, const char* hook, const char* what);
}  // namespace detail

template <class F>
bool SafeCall(std::string_view what, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(what);
    }
    return false;
}

template <class F>
bool SafeCall(const Object* where, const char* hook, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        detail::LogHookError(where, hook, e.what());
    } catch (...) {
        detail::LogHookError(where, hook, "unknown exception");
    }
    return false;
}

}  // namespace engine
