#pragma once
// The reward-server request cipher: RC4 over the UTF-8 bytes of a text under the request
// password, written as upper-case hex (what every sender uses) or Base64.
//
// Rules: a missing text or password gives no result; so does an empty password (RC4 has no
// key schedule without key bytes); with the hex coding an empty text gives no result (an
// empty byte array has no hex text). Replies come back in plain JSON, so the inverse is
// offered but unused by the client.
#include <optional>
#include <string>
#include <string_view>

class CryptoBase {
public:
    enum class EncoderMode { Base64Encoder = 0, HexEncoder = 1 };

    // The one helper, made on first use.
    static CryptoBase& Instance();

    std::optional<std::string> Encrypt(std::optional<std::string_view> data, std::optional<std::string_view> pass,
                                       EncoderMode em) const;
    // Hex or Base64 text back to the deciphered text; nullopt for a malformed coded text.
    std::optional<std::string> Decrypt(std::optional<std::string_view> data, std::optional<std::string_view> pass,
                                       EncoderMode em) const;
};
