/*
 * Runs bytes through an RC4 key stream and turns the result into hexadecimal or Base64 text and
 * back. EncryptText views its texts as bytes, passes them through Apply, which keys a fresh Rc4
 * and calls Process, and then encodes the outcome. DecryptText decodes first and then goes through
 * the same Apply. The decoders answer nullopt on malformed input, and DecryptText hands that on.
 * The state is the permutation and the two indices held in each Rc4 object.
 */
#include "engine/platform/Rc4.h"

#include <utility>

namespace engine {
namespace {

// The span points into the caller's text and owns nothing, so the text must outlive it.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string ToText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Rc4::Rc4(std::span<const uint8_t> key) {
    for (int n = 0; n < 256; ++n) s_[n] = static_cast<uint8_t>(n);
    // Without key bytes the modulo below would divide by zero. usable_ stays false, which makes
    // Process leave its data alone.
    if (key.empty()) return;
    uint8_t j = 0;
    for (size_t n = 0; n < 256; ++n) {
        // The key repeats over the 256 steps and j wraps modulo 256. With the key "AB" (65, 66)
        // the first step gives j = 0 + 0 + 65 = 65, the second 65 + 1 + 66 = 132.
        j = static_cast<uint8_t>(j + s_[n] + key[n % key.size()]);
        std::swap(s_[n], s_[j]);
    }
    usable_ = true;
}

Rc4::Rc4(std::string_view key) : Rc4(Bytes(key)) {}

void Rc4::Process(std::span<uint8_t> data) {
    if (!usable_) return;
    for (uint8_t& b : data) {
        // Both indices live in the object, so data split over several Process calls meets the same
        // key stream as in one call.
        i_ = static_cast<uint8_t>(i_ + 1);
        j_ = static_cast<uint8_t>(j_ + s_[i_]);
        std::swap(s_[i_], s_[j_]);
        b ^= s_[static_cast<uint8_t>(s_[i_] + s_[j_])];
    }
}

std::vector<uint8_t> Rc4::Apply(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    std::vector<uint8_t> out(data.begin(), data.end());
    Rc4 cipher(key);
    cipher.Process(out);
    return out;
}

std::string Rc4::Apply(std::string_view data, std::string_view key) {
    return ToText(Apply(Bytes(data), Bytes(key)));
}

std::optional<std::string> Rc4::EncryptText(std::optional<std::string_view> text,
                                            std::optional<std::string_view> password, Coding coding) {
    if (!text || !password || password->empty()) return std::nullopt;
    std::vector<uint8_t> bytes = Apply(Bytes(*text), Bytes(*password));
    if (coding == Coding::Hex) {
        if (bytes.empty()) return std::nullopt;
        return HexEncode(bytes);
    }
    return Base64Encode(bytes);
}

std::optional<std::string> Rc4::DecryptText(std::optional<std::string_view> coded,
                                            std::optional<std::string_view> password, Coding coding) {
    if (!coded || !password || password->empty()) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes =
        coding == Coding::Hex ? HexDecode(*coded) : Base64Decode(*coded);
    if (!bytes) return std::nullopt;
    // The password itself is not checked: a wrong one still gives a text, made of other bytes.
    return ToText(Apply(*bytes, Bytes(*password)));
}

std::string HexEncode(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::string HexEncode(std::string_view bytes) {
    return HexEncode(Bytes(bytes));
}

std::optional<std::vector<uint8_t>> HexDecode(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t n = 0; n < text.size(); n += 2) {
        int hi = HexValue(text[n]);
        int lo = HexValue(text[n + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t n = 0;
    for (; n + 3 <= bytes.size(); n += 3) {
        uint32_t v = uint32_t{bytes[n]} << 16 | uint32_t{bytes[n + 1]} << 8 | bytes[n + 2];
        out.push_back(kBase64Alphabet[v >> 18 & 63]);
        out.push_back(kBase64Alphabet[v >> 12 & 63]);
        out.push_back(kBase64Alphabet[v >> 6 & 63]);
        out.push_back(kBase64Alphabet[v & 63]);
    }
    size_t rest = bytes.size() - n;
    if (rest == 1) {
        // One byte fills the first six-bit digit and two bits of the second: "M" (0x4D) gives 19
        // and 16, so "TQ==".
        uint32_t v = uint32_t{bytes[n]} << 16;
        out.push_back(kBase64Alphabet[v >> 18 & 63]);
        out.push_back(kBase64Alphabet[v >> 12 & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t v = uint32_t{bytes[n]} << 16 | uint32_t{bytes[n + 1]} << 8;
        out.push_back(kBase64Alphabet[v >> 18 & 63]);
        out.push_back(kBase64Alphabet[v >> 12 & 63]);
        out.push_back(kBase64Alphabet[v >> 6 & 63]);
        out.push_back('=');
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(Bytes(bytes));
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t n = 0; n < text.size(); n += 4) {
        bool last = n + 4 == text.size();
        int pad = 0;
        // Padding counts only in the last group. An "=" anywhere else reaches Base64Value, gets -1
        // and fails the whole text.
        if (last && text[n + 3] == '=') pad = text[n + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded places count as zero bits so that v always holds 24 bits. "TQ==" gives
            // 0x4D0000, and with pad 2 only the top byte is written.
            int d = k >= 4 - pad ? 0 : Base64Value(text[n + k]);
            if (d < 0) return std::nullopt;
            v = v << 6 | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace engine
