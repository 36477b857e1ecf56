/*
 * Keeps one process-wide table of entries by name: Register fills it, List and Find read it, and
 * Show runs the function of the entry Find turns up.
 */
#include "engine/ui/Gallery.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/Log.h"
#include "engine/SafeCall.h"

namespace engine {

namespace {

std::map<std::string, Gallery::Entry, std::less<>>& Entries() {
    // Made on the first call, so a static initialiser in another source file can register before
    // this one's statics are set up; never deleted, so it also outlives static destruction.
    static auto* entries = new std::map<std::string, Gallery::Entry, std::less<>>();  // filled by static initialisers
    return *entries;
}

}  // namespace

bool Gallery::Register(std::string name, std::string description, std::function<void()> setup,
                       std::optional<Size> size) {
    if (name.empty() || !setup) {
        Log::Error("Gallery: an entry needs a name and a function");
        return false;
    }
    if (size && (size->width <= 0 || size->height <= 0)) {
        Log::Error("Gallery: \"" + name + "\" declares a screen size that is not positive");
        return false;
    }
    auto& entries = Entries();
    if (entries.count(name)) {
        Log::Error("Gallery: \"" + name + "\" is registered already");
        return false;
    }
    // The key is a copy because name itself is moved into the entry within the same call.
    std::string key = name;
    entries.emplace(std::move(key), Entry{std::move(name), std::move(description), std::move(setup), size});
    return true;
}

std::vector<std::string> Gallery::List() {
    std::vector<std::string> out;
    for (auto& [name, entry] : Entries()) out.push_back(name);
    return out;
}

// The pointer stays good while other entries come and go, as map nodes do not move; erasing this
// entry ends it.
const Gallery::Entry* Gallery::Find(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

bool Gallery::Show(std::string_view name) {
    const Entry* e = Find(name);
    if (!e) {
        Log::Error("Gallery: no entry \"" + std::string(name) + "\" (--show list names them)");
        return false;
    }
    return SafeCall("Gallery: \"" + e->name + "\" failed", e->setup);
}

bool Gallery::Unregister(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

}  // namespace engine
