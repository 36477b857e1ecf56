#pragma once
// The encrypted key-value layer over a PrefsStore: the same typed API (int, float, text,
// bool), with every key hashed (HMAC-SHA-256, hex) and every value enciphered (AES-256-GCM,
// a fresh random nonce per write, the hashed key bound in as associated data so a value
// cannot be moved to another key). Values are kept as texts of the underlying store.
//
// The keys come from a per-install key file ("prefs.key") in the persistent folder, made on
// first use with owner-only permissions: the two keys and their SHA-256, so that a damaged
// file is told from a good one. A file of the two keys alone (the form before the check) is
// taken as good and rewritten with the check. A damaged key file is renamed aside
// ("prefs.key.damaged-<n>") with one error saying that saved progress could not be read and
// where the file is kept, and a new key file is made. A value that fails to decipher
// (tampered, moved, made under another key file) reads as missing, and one line is logged;
// it never throws.
// Over an InMemory store the keys are made in memory and no key file is written.
// Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PrefsFacade.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

class EncryptedStore : public TypedPrefs<EncryptedStore> {
public:
    static constexpr const char* KeyFileName = "prefs.key";

    // `plain` must outlive this store; the key file is read from (or made in) keyFolder.
    EncryptedStore(PrefsStore& plain, const std::string& keyFolder);

    // The typed get, set, HasKey and DeleteKey come from TypedPrefs.
    bool Save() { return plain_.Save(); }

    // The key of the underlying store that holds this key's value.
    std::string HashedKey(std::string_view key) const;
    PrefsStore& Plain() { return plain_; }
    bool HasKeys() const { return keysLoaded_; }

private:
    friend class TypedPrefs<EncryptedStore>;
    std::optional<PrefsValue> Lookup(std::string_view key) const;
    void Put(std::string_view key, std::optional<PrefsValue> value);

    enum class Tag : uint8_t { Int = 1, Float = 2, String = 3 };
    struct Plaintext {
        Tag tag;
        std::vector<uint8_t> payload;
    };
    void Write(std::string_view key, Tag tag, const uint8_t* data, size_t size);
    std::optional<Plaintext> Read(std::string_view key) const;
    void LoadKeys(const std::string& keyFolder);

    PrefsStore& plain_;
    std::array<uint8_t, 32> cipherKey_{};
    std::array<uint8_t, 32> macKey_{};
    bool keysLoaded_ = false;
};

// The static face the game uses: the encrypted layer over PlayerPrefs' store, with the key
// file of that store's folder; it follows PlayerPrefs wherever that is bound.
class EncryptedPrefs : public PrefsFacade<EncryptedPrefs> {
public:

    static EncryptedStore& Store();
};

}  // namespace engine
