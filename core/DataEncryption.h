#pragma once
// The cipher of the table copies kept in the persistent folder: AES-256 in ECB mode with
// PKCS#7 padding, Base64 text. The 32-byte key is the setting "tables.copyKey" (its UTF-8
// bytes); without a key of that length nothing is enciphered. Failures log one line and
// answer an empty result; nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class DataEncryption {
public:
    static constexpr const char* KeySetting = "tables.copyKey";

    // Base64 of the enciphered UTF-8 bytes; "" on failure.
    static std::string EncryptString(std::string_view text);
    static std::vector<uint8_t> EncryptBytes(const std::vector<uint8_t>& bytes);
    // Inverses; "" / empty when the input is not a well-formed cipher text under the key.
    static std::string DecryptString(std::string_view base64);
    static std::vector<uint8_t> DecryptBytes(const std::vector<uint8_t>& bytes);

private:
    static std::optional<std::string> Key();
    static std::optional<std::vector<uint8_t>> Run(bool encrypt, const uint8_t* data, size_t size);
};

}  // namespace vantrel
