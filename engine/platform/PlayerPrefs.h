#pragma once
// The static face of the plain key-value store (PrefsStore) that the game uses. It is bound
// to the store of the current persistent folder, opened on first use and opened again when
// the persistent folder changes; tests may bind it to a folder of their own. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PrefsFacade.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

class EncryptedStore;

class PlayerPrefs : public PrefsFacade<PlayerPrefs> {
public:
    static void DeleteAll() { Store().DeleteAll(); }

    // The bound store (opening the current persistent folder's store when needed).
    static PrefsStore& Store();
    // The encrypted layer over the bound store, with its folder's key file (EncryptedPrefs).
    static EncryptedStore& Encrypted();
    // Binds to the store of this folder (saving and closing the one bound before).
    static void Bind(const std::string& folder);
    // Saves and closes; the next use opens the current persistent folder's store.
    static void Close();
    // Stores opened from now on for folders inside `root` (not `root` itself) are InMemory
    // (PrefsStore): the caller deletes those folders after use, as the bot does each play's
    // home. Empty: none. The store bound already is kept as it is.
    static void SetThrowAwayRoot(const std::string& root);
};

}  // namespace engine
