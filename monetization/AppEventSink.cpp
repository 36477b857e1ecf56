/*
 * Keeps event parameters in a small ordered list and holds the one sink that receives events.
 * Lookups scan the list from the front, and Current and Install share the pointer kept by
 * Installed.
 */
#include "monetization/AppEventSink.h"

void AppEventParams::Set(const std::string& key, AppEventValue value) {
    for (auto& e : entries_)
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(key, std::move(value));
}

// A later Set that adds a key can move the entries and leave the returned pointer dangling.
const AppEventValue* AppEventParams::Find(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::vector<std::string> AppEventParams::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
}

namespace {
std::shared_ptr<AppEventSink>& Installed() {
    // Built on first use and never null, so Current can dereference it unchecked.
    static std::shared_ptr<AppEventSink> sink = std::make_shared<NullAppEventSink>();
    return sink;
}
}  // namespace

AppEventSink& AppEventSink::Current() { return *Installed(); }

void AppEventSink::Install(std::shared_ptr<AppEventSink> sink) {
    Installed() = sink ? std::move(sink) : std::make_shared<NullAppEventSink>();
}

const AppEvent* CapturingAppEventSink::Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}
