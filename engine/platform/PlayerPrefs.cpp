/*
 * Keeps one plain store and, on demand, an encrypted layer over it in a single static binding.
 * Store compares the bound folder with the current persistent path and reopens on a difference,
 * unless Bind fixed the folder; Close lifts that. Where the store is replaced, the encrypted layer
 * is dropped first, since it was built over that store.
 */
#include "engine/platform/PlayerPrefs.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

struct Binding {
    std::unique_ptr<EncryptedStore> encrypted;  // over `store`; dropped with it
    std::unique_ptr<PrefsStore> store;
    bool explicitFolder = false;  // bound by Bind: kept until Close
    std::filesystem::path throwAwayRoot;  // lexically normal; empty: none
};

Binding& Bound() {
    // The log is made first so that it outlives the binding, whose store saves at exit.
    static const bool logFirst = (Log::Traffic(), true);
    (void)logFirst;
    static Binding binding;
    return binding;
}

// Compares the text of the paths, without resolving links. With root /tmp/bot, /tmp/bot/1 gives
// "1" and counts; /tmp/bot gives "." and /tmp/x gives "../x", which do not.
bool ThrowAway(const Binding& b, const std::string& folder) {
    if (b.throwAwayRoot.empty()) return false;
    const std::filesystem::path rel = std::filesystem::path(folder).lexically_normal().lexically_relative(b.throwAwayRoot);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace

void PlayerPrefs::SetThrowAwayRoot(const std::string& root) {
    Bound().throwAwayRoot = root.empty() ? std::filesystem::path() : std::filesystem::path(root).lexically_normal();
}

PrefsStore& PlayerPrefs::Store() {
    auto& b = Bound();
    if (b.store && b.explicitFolder) return *b.store;
    std::string folder = Paths::PersistentDataPath();
    if (!b.store || b.store->Folder() != folder) {
        b.encrypted.reset();
        // The old store is destroyed, and so saved and closed, before the new one opens; plain
        // assignment would open the new one first.
        b.store.reset();
        b.store = ThrowAway(b, folder) ? std::make_unique<PrefsStore>(folder, PrefsStore::InMemory{})
                                       : std::make_unique<PrefsStore>(folder);
    }
    return *b.store;
}

EncryptedStore& PlayerPrefs::Encrypted() {
    // Comes first because it may drop the encrypted layer when the folder has changed.
    PrefsStore& plain = Store();
    auto& b = Bound();
    if (!b.encrypted) b.encrypted = std::make_unique<EncryptedStore>(plain, plain.Folder());
    return *b.encrypted;
}

void PlayerPrefs::Bind(const std::string& folder) {
    auto& b = Bound();
    b.encrypted.reset();
    b.store.reset();
    b.store = std::make_unique<PrefsStore>(folder);
    b.explicitFolder = true;
}

void PlayerPrefs::Close() {
    auto& b = Bound();
    b.encrypted.reset();
    b.store.reset();
    b.explicitFolder = false;
}

}  // namespace engine
