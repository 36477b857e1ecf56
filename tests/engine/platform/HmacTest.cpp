// HMAC-SHA-256 against the published test vectors of RFC 4231, and its 32-bit prefix.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Hmac.h"

namespace {

// Writes the high half of each byte first, so 0xb0 becomes "b0" and the 32 bytes become 64
// lowercase digits, the form the published vectors are compared in.
std::string Hex(const std::array<uint8_t, 32>& mac) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : mac) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

struct HmacCase {
    std::string key, message, hex;
    // The first four bytes of the MAC read big-endian as a signed number: b0344c61 is 2956217441,
    // which wraps to -1338749855, while 5bdcc146 has its top bit clear and stays 1541194054.
    int32_t prefix;
};

TEST(HmacTest, PublishedVectorsAndTheirSignedPrefix) {
    const HmacCase cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
         -1338749855},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
         1541194054},
        // A key longer than the block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54", 1625567577},
    };
    for (const HmacCase& c : cases) {
        EXPECT_EQ(Hex(engine::HmacSha256(c.key, c.message)), c.hex) << c.message;
        EXPECT_EQ(engine::HmacSha256Int32(c.key, c.message), c.prefix) << c.message;
    }
}

}  // namespace
