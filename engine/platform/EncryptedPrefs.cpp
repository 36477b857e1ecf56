/*
 * Keeps typed values enciphered inside a plain PrefsStore. A name becomes an HMAC in hex, and its
 * value becomes a type byte and payload sealed with AES-256-GCM, also in hex. The constructor
 * loads or makes the two keys first, since both directions depend on them. Put goes through Write
 * and Seal; Lookup goes through Read and Open and turns the payload back into a value. The hashed
 * name is also the authenticated data of the seal, which ties each value to its own entry.
 */
#include "engine/platform/EncryptedPrefs.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Rc4.h"

namespace engine {
namespace {

// A sealed value is nonce, ciphertext, tag. Twelve bytes is the default GCM nonce length in
// OpenSSL, so no call sets it.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// 32 bytes of cipher key, then 32 bytes of MAC key; with the check the file has 96 bytes.
constexpr size_t kKeysSize = 64;
// The two keys, then the SHA-256 of them: a damaged file is told from a good one. A file of
// the keys alone (written before the check existed) is taken as good and rewritten with it.
constexpr size_t kKeyFileSize = kKeysSize + 32;

// The input must hold at least kKeysSize bytes; they are copied and their hash is put behind them.
std::vector<uint8_t> KeyFileBytes(const uint8_t* keys) {
    std::vector<uint8_t> out(keys, keys + kKeysSize);
    out.resize(kKeyFileSize);
    SHA256(keys, kKeysSize, out.data() + kKeysSize);
    return out;
}

// The size test must come first, because KeyFileBytes reads 64 bytes whatever it is given. The
// rebuilt image then differs only if the stored hash does not fit the keys.
bool KeyFileIsGood(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != kKeyFileSize) return false;
    return KeyFileBytes(bytes.data()) == bytes;
}

// Frees the context on every return path of Seal and Open. The allocation can fail, so both test
// ctx before using it.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

bool RandomBytes(uint8_t* out, size_t size) {
    return RAND_bytes(out, static_cast<int>(size)) == 1;
}

// Returns nonce, ciphertext and tag in one buffer. An int has 5 plain bytes (type and payload), so
// 12 + 5 + 16 = 33 sealed bytes, or 66 hex digits.
std::optional<std::vector<uint8_t>> Seal(const std::array<uint8_t, 32>& key, const std::string& aad,
                                         const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out(kNonceSize + plain.size() + kTagSize);
    // The nonce is drawn afresh for each call, since GCM must not use one twice under the same
    // key. It is written straight to the front of the output, where Open finds it.
    if (!RandomBytes(out.data(), kNonceSize)) return std::nullopt;
    CipherCtx c;
    int len = 0;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1) {
        return std::nullopt;
    }
    // The order is fixed: the update with a null output feeds the authenticated data and must
    // precede the text, and the tag exists only after the final step.
    if (EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const uint8_t*>(aad.data()),
                          static_cast<int>(aad.size())) != 1 ||
        EVP_EncryptUpdate(c.ctx, out.data() + kNonceSize, &len, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, out.data() + kNonceSize + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kNonceSize + plain.size()) !=
            1) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> Open(const std::array<uint8_t, 32>& key, const std::string& aad,
                                         const std::vector<uint8_t>& sealed) {
    // Anything under 28 bytes cannot hold a nonce and a tag, and the subtraction below would wrap
    // around.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    size_t size = sealed.size() - kNonceSize - kTagSize;
    std::vector<uint8_t> plain(size);
    std::array<uint8_t, kTagSize> tag;
    std::memcpy(tag.data(), sealed.data() + kNonceSize + size, kTagSize);
    CipherCtx c;
    int len = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) != 1) {
        return std::nullopt;
    }
    // The tag must be set before the final step, which compares it. The text already lies in plain
    // by then, but it is returned only if that step succeeds; another key, name or altered byte
    // gives nullopt.
    if (EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const uint8_t*>(aad.data()),
                          static_cast<int>(aad.size())) != 1 ||
        EVP_DecryptUpdate(c.ctx, plain.data(), &len, sealed.data() + kNonceSize, static_cast<int>(size)) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, plain.data() + len, &len) != 1) {
        return std::nullopt;
    }
    return plain;
}

// The byte order is fixed by shifts and not by the machine: 0x01020304 is written as 04 03 02 01.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Needs at least four bytes; Read lets Int and Float payloads through only at exactly that size.
uint32_t GetLe32(const std::vector<uint8_t>& in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return v;
}

}  // namespace

EncryptedStore::EncryptedStore(PrefsStore& plain, const std::string& keyFolder) : plain_(plain) {
    LoadKeys(keyFolder);
}

void EncryptedStore::LoadKeys(const std::string& keyFolder) {
    if (plain_.IsInMemory()) {
        // The values last only as long as the store: its keys need no file.
        keysLoaded_ = RandomBytes(cipherKey_.data(), cipherKey_.size()) && RandomBytes(macKey_.data(), macKey_.size());
        // If random bytes fail even here, control goes on to the key file as for a store on disk.
        if (keysLoaded_) return;
    }
    std::string path = keyFolder + "/" + KeyFileName;
    std::error_code ec;
    if (!std::filesystem::is_directory(keyFolder, ec)) std::filesystem::create_directories(keyFolder, ec);
    const bool haveFolder = std::filesystem::is_directory(keyFolder, ec);
    // One pass is enough to read or create the file. The second is for when another store creates
    // it first, so that both end up with the same keys. Without a folder the loop is skipped.
    for (int attempt = 0; haveFolder && attempt < 2 && !keysLoaded_; ++attempt) {
        if (Files::FileExists(path)) {
            auto bytes = Files::ReadBytes(path);
            const bool legacy = bytes && bytes->size() == kKeysSize;
            if (bytes && (legacy || KeyFileIsGood(*bytes))) {
                struct stat st {};
                // Takes away access for group and others: 0644 & 077 is 044, so the mode becomes
                // 0600; a file already at 0600 is left alone.
                if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
                // The cipher key is the first half and the MAC key the second, here and where a
                // new file is made. If the halves were swapped, names would hash differently and
                // saved values would not be found.
                std::memcpy(cipherKey_.data(), bytes->data(), 32);
                std::memcpy(macKey_.data(), bytes->data() + 32, 32);
                keysLoaded_ = true;
                // The same keys with their check; a failed write leaves the old form, still read.
                if (legacy) Files::WriteBytes(path, KeyFileBytes(bytes->data()), true);
                break;
            }
            if (!bytes) break;  // unreadable, not damaged: Files said why; nothing is replaced
            // Kept aside rather than deleted, in case it can be recovered by hand.
            auto aside = Files::SetAside(path);
            // The damaged file could not be moved, so no new one can take its place; the keys are
            // then made below for this run.
            if (!aside) break;
            Log::Error("EncryptedPrefs: saved progress could not be read: the key file " + path +
                       " is damaged; it is kept as " + *aside +
                       " and a new one is made (the values saved with the old one read as missing)");
        }
        std::vector<uint8_t> fresh(kKeysSize);
        if (!RandomBytes(fresh.data(), fresh.size())) break;
        const std::vector<uint8_t> file = KeyFileBytes(fresh.data());
        auto created = Files::CreateExclusive(
            path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), true);
        if (!created) break;
        // The keys are taken over only once this store's own file exists; otherwise the fresh ones
        // are dropped in favour of those in the other file.
        if (*created) {
            std::memcpy(cipherKey_.data(), fresh.data(), 32);
            std::memcpy(macKey_.data(), fresh.data() + 32, 32);
            keysLoaded_ = true;
        }
        // Not created: another store made it in the meantime; it is read on the next pass.
    }
    // Reached when the folder is missing, the file cannot be read, moved or created, or random
    // bytes fail. keysLoaded_ stays false.
    if (!keysLoaded_) {
        // Nothing written in this run can be saved there anyway.
        Paths::ReportNotWritable(keyFolder, std::string("the key file ") + KeyFileName +
                                                " cannot be made");
        RandomBytes(cipherKey_.data(), cipherKey_.size());
        RandomBytes(macKey_.data(), macKey_.size());
    }
}

// The same name and key give the same 64 hex digits, which is how a value is found again. As the
// hash is keyed, names cannot be tested against the saved entries without the MAC key.
std::string EncryptedStore::HashedKey(std::string_view key) const {
    uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), macKey_.data(), static_cast<int>(macKey_.size()),
         reinterpret_cast<const uint8_t*>(key.data()), key.size(), mac, &size);
    return HexEncode(std::span<const uint8_t>(mac, size));
}

// The type byte goes inside the sealed text, so it is authenticated with the payload. If sealing
// fails, the entry is not touched and an earlier value stays. Save is not called here.
void EncryptedStore::Write(std::string_view key, Tag tag, const uint8_t* data, size_t size) {
    std::string hashed = HashedKey(key);
    std::vector<uint8_t> plain;
    plain.reserve(size + 1);
    plain.push_back(static_cast<uint8_t>(tag));
    plain.insert(plain.end(), data, data + size);
    auto sealed = Seal(cipherKey_, hashed, plain);
    if (!sealed) {
        Log::Error("EncryptedPrefs: cannot encipher the value of \"" + std::string(key) + "\"; not written");
        return;
    }
    plain_.SetString(hashed, HexEncode(*sealed));
}

std::optional<EncryptedStore::Plaintext> EncryptedStore::Read(std::string_view key) const {
    std::string hashed = HashedKey(key);
    PrefsStore::Type stored = plain_.TypeOf(hashed);
    // An absent entry is the ordinary case and is not logged, unlike one that is there but does
    // not open.
    if (stored == PrefsStore::Type::None) return std::nullopt;
    std::optional<std::vector<uint8_t>> plain;
    // An entry of another type leaves plain empty and is reported below like a failed
    // decipherment.
    if (stored == PrefsStore::Type::String) {
        if (auto sealed = HexDecode(plain_.GetString(hashed))) plain = Open(cipherKey_, hashed, *sealed);
    }
    bool wellFormed = plain && !plain->empty();
    if (wellFormed) {
        Tag tag = static_cast<Tag>((*plain)[0]);
        size_t size = plain->size() - 1;
        // Strings may have any length, even 0, when the type byte stands alone. Numbers must have
        // 4 bytes, as GetLe32 reads that many, and an unlisted type byte is refused, so Lookup
        // meets only the three tags.
        wellFormed = tag == Tag::String || ((tag == Tag::Int || tag == Tag::Float) && size == 4);
    }
    if (!wellFormed) {
        Log::Error("EncryptedPrefs: the value of \"" + std::string(key) +
                   "\" cannot be deciphered; it reads as missing");
        return std::nullopt;
    }
    return Plaintext{static_cast<Tag>((*plain)[0]), std::vector<uint8_t>(plain->begin() + 1, plain->end())};
}

std::optional<PrefsValue> EncryptedStore::Lookup(std::string_view key) const {
    auto v = Read(key);
    if (!v) return std::nullopt;
    switch (v->tag) {
        // The cast undoes the one in Put: -1 is stored as FF FF FF FF and comes back as -1.
        case Tag::Int: return PrefsValue(static_cast<int>(GetLe32(v->payload)));
        case Tag::Float: return PrefsValue(std::bit_cast<float>(GetLe32(v->payload)));
        case Tag::String: break;
    }
    // The string is built from the payload's range, so zero bytes inside it are kept.
    return PrefsValue(std::string(v->payload.begin(), v->payload.end()));
}

void EncryptedStore::Put(std::string_view key, std::optional<PrefsValue> value) {
    // No value means removal: the entry is deleted under its hashed name.
    if (!value) {
        plain_.DeleteKey(HashedKey(key));
        return;
    }
    std::vector<uint8_t> b;
    if (auto* i = std::get_if<int>(&*value)) {
        PutLe32(b, static_cast<uint32_t>(*i));
        Write(key, Tag::Int, b.data(), b.size());
    } else if (auto* f = std::get_if<float>(&*value)) {
        // The bits of the float are stored, not its text, so it comes back exactly: 1.0f is
        // 0x3F800000, written as 00 00 80 3F.
        PutLe32(b, std::bit_cast<uint32_t>(*f));
        Write(key, Tag::Float, b.data(), b.size());
    } else {
        const std::string& s = std::get<std::string>(*value);
        Write(key, Tag::String, reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
}

// Hands out the store that PlayerPrefs provides, so changes made through either are seen by both.
EncryptedStore& EncryptedPrefs::Store() {
    return PlayerPrefs::Encrypted();
}

}  // namespace engine
