#pragma once
// HMAC-SHA-256 (RFC 2104 over SHA-256), for the checks the client and the reward server
// compute from one shared key.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view message);

// The first four bytes of HmacSha256, read big-endian as a signed 32-bit number.
int32_t HmacSha256Int32(std::string_view key, std::string_view message);

}  // namespace engine
