/*
 * Enciphers and deciphers byte arrays and texts through one routine, Run, which takes the
 * direction as a flag and reads the key from the settings on each call. The byte methods turn its
 * nullopt into an empty vector; the string methods add Base64, encoding after enciphering and
 * decoding before deciphering.
 */
#include "core/DataEncryption.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/Log.h"
#include "engine/platform/Rc4.h"
#include "engine/platform/Settings.h"

namespace vantrel {

std::optional<std::string> DataEncryption::Key() {
    std::string key = engine::Settings::GetString(KeySetting);
    // EVP_CipherInit_ex takes the key as a bare pointer and reads 32 bytes for AES-256, so a
    // shorter string must not get past this check.
    if (key.size() != 32) {
        engine::Log::Error(std::string("Vexmarrow DataEncryption: the setting ") + KeySetting +
                           " must hold a key of 32 bytes");
        return std::nullopt;
    }
    return key;
}

std::optional<std::vector<uint8_t>> DataEncryption::Run(bool encrypt, const uint8_t* data, size_t size) {
    auto key = Key();
    if (!key) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                       &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key->data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes when enciphering: 5 bytes give 16, and 16 give 32. The buffer
    // therefore has to be larger than the input.
    std::vector<uint8_t> out(size + 32);
    int written = 0;
    int tail = 0;
    // The final call appends its block right after what the update wrote, and when deciphering it
    // fails if the padding is not well formed.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
        engine::Log::Error(encrypt ? "Vexmarrow DataEncryption: enciphering failed"
                                   : "Vexmarrow DataEncryption: the cipher text does not decipher");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

std::vector<uint8_t> DataEncryption::EncryptBytes(const std::vector<uint8_t>& bytes) {
    return Run(true, bytes.data(), bytes.size()).value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> DataEncryption::DecryptBytes(const std::vector<uint8_t>& bytes) {
    return Run(false, bytes.data(), bytes.size()).value_or(std::vector<uint8_t>{});
}

std::string DataEncryption::EncryptString(std::string_view text) {
    auto out = Run(true, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!out) return "";
    return engine::Base64Encode(*out);
}

std::string DataEncryption::DecryptString(std::string_view base64) {
    auto bytes = engine::Base64Decode(base64);
    if (!bytes) {
        engine::Log::Error("Vexmarrow DataEncryption: the text is not Base64");
        return "";
    }
    auto out = Run(false, bytes->data(), bytes->size());
    if (!out) return "";
    return std::string(out->begin(), out->end());
}

}  // namespace vantrel
