/*
 * Computes the MAC with OpenSSL's one-shot HMAC call and derives the integer form from its result.
 */
#include "engine/platform/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine {

std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view message) {
    std::array<uint8_t, 32> mac{};
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const uint8_t*>(message.data()),
         message.size(), mac.data(), &size);
    return mac;
}

int32_t HmacSha256Int32(std::string_view key, std::string_view message) {
    const std::array<uint8_t, 32> mac = HmacSha256(key, message);
    // Each byte is widened before its shift to keep the arithmetic unsigned: FF FF FF FE gives
    // 0xFFFFFFFE, returned as -2.
    const uint32_t word = (uint32_t{mac[0]} << 24) | (uint32_t{mac[1]} << 16) | (uint32_t{mac[2]} << 8) | uint32_t{mac[3]};
    return static_cast<int32_t>(word);
}

}  // namespace engine
