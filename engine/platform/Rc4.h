#pragma once
// RC4 stream cipher with the text codings the reward-server requests use: upper-case
// hexadecimal and standard Base64.
//
// RC4 here is the plain cipher: the standard key schedule over the key bytes, key stream from
// its first byte on (none dropped). It is kept only because the reward server's protocol
// speaks it; it is no protection for anything that matters.
//
// Text helpers (EncryptText / DecryptText) follow the request cipher's rules:
// - a missing text or a missing password gives no result (nullopt);
// - an empty password gives no result too (RC4 has no key schedule without key bytes);
// - with the hex coding an empty text gives no result (an empty byte array has no hex text),
//   with Base64 it gives the empty text.
// Texts are taken as UTF-8 bytes as they stand.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Rc4 {
public:
    enum class Coding { Base64 = 0, Hex = 1 };

    // Keys the state; an empty key gives a state that leaves data unchanged (see Usable).
    explicit Rc4(std::span<const uint8_t> key);
    explicit Rc4(std::string_view key);

    bool Usable() const { return usable_; }

    // Combines the bytes in place with the next key-stream bytes.
    void Process(std::span<uint8_t> data);

    // One-shot transform: encipher and decipher are the same operation.
    static std::vector<uint8_t> Apply(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static std::string Apply(std::string_view data, std::string_view key);

    static std::optional<std::string> EncryptText(std::optional<std::string_view> text,
                                                  std::optional<std::string_view> password, Coding coding);
    // Inverse of EncryptText: nullopt when an argument is missing, the password is empty or
    // the coded text is not well-formed for its coding.
    static std::optional<std::string> DecryptText(std::optional<std::string_view> coded,
                                                  std::optional<std::string_view> password, Coding coding);

private:
    std::array<uint8_t, 256> s_{};
    uint8_t i_ = 0;
    uint8_t j_ = 0;
    bool usable_ = false;
};

// Two upper-case digits per byte, high half first.
std::string HexEncode(std::span<const uint8_t> bytes);
std::string HexEncode(std::string_view bytes);
// Accepts upper- and lower-case digits; nullopt for an odd length or any other character.
std::optional<std::vector<uint8_t>> HexDecode(std::string_view text);

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of four, padding only at the end; nullopt otherwise.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
