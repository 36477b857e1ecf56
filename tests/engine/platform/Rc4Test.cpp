/*
 * Checks the RC4 cipher and the hex and Base64 codings its results travel in, by fixed answers and
 * by round trips. EncryptText enciphers and then encodes; DecryptText goes the other way with the
 * same key stream. Where no result can be given, the answer is an empty optional, which the tests
 * keep apart from a text that is present but empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Rc4.h"

using engine::Base64Decode;
using engine::Base64Encode;
using engine::HexDecode;
using engine::HexEncode;
using engine::Rc4;

namespace {

// One known answer, with the same cipher bytes written in both codings. The fields are C strings,
// so neither key nor text can hold a NUL; the round trip over all byte values covers that.
struct Vector {
    const char* key;
    const char* plain;
    const char* hex;
    const char* base64;
};

// Computed once with an independent implementation (and checked against openssl for the
// 16-byte key, where its key length matches).
const Vector kVectors[] = {
    {"Key", "Plaintext", "BBF316E8D940AF0AD3", "u/MW6NlArwrT"},
    {"Wiki", "pedia", "1021BF0420", "ECG/BCA="},
    {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4", "RaKdDP/BGmv8JnMMj/O="},
    {"0123456789abcdef", "hello reward server", "EC0D2C35926ED2FD7E9728FAE0E0363794885A",
     "7A0sNZJu0v1+lyj64OA2N5SIWg=="},
    {"q7Vm2XrL9tKw4Zp", "{\"appId\":\"a\",\"version\":\"1.0\"}",
     "8B3BADDACC229C1E35FB15A7490E53506303A75A369E9A9A9C4905A076",
     "izut2swinB41+xWnSQ5TUGMDp1o2npqanEkFoHY="},
    // Multi-byte UTF-8 in both key and text: bytes are taken as they stand.
    {"p\xC3\xA4sswort", "\xE7\xBA\xA2\xE5\x8C\x85", "27E9605AC21B", "J+lgWsIb"},
};

TEST(Rc4Test, KnownAnswers) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.key);
        // The expected text is wrapped in an optional, so a missing result shows up as a failed
        // comparison and nothing empty is dereferenced.
        EXPECT_EQ(Rc4::EncryptText(v.plain, v.key, Rc4::Coding::Hex), std::optional<std::string>(v.hex));
        EXPECT_EQ(Rc4::EncryptText(v.plain, v.key, Rc4::Coding::Base64),
                  std::optional<std::string>(v.base64));
        EXPECT_EQ(Rc4::DecryptText(v.hex, v.key, Rc4::Coding::Hex), std::optional<std::string>(v.plain));
        EXPECT_EQ(Rc4::DecryptText(v.base64, v.key, Rc4::Coding::Base64),
                  std::optional<std::string>(v.plain));
    }
}

TEST(Rc4Test, StreamContinuesAcrossCalls) {
    // Enciphering in pieces uses the key stream from where the last piece stopped.
    std::string text = "Attack at dawn";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Rc4 cipher(std::string_view("Secret"));
    // Process works in place and moves the cipher's state on. The pieces of 5 and 9 bytes must
    // give the 14-byte answer known for this key; restarting the key stream at the second call
    // would spoil the output from the sixth byte on.
    cipher.Process(std::span(bytes).first(5));
    cipher.Process(std::span(bytes).subspan(5));
    EXPECT_EQ(HexEncode(bytes), "459448701A190F4FA514250A38D4");
}

TEST(Rc4Test, RoundTripOfAllByteValues) {
    std::string data;
    for (int n = 0; n < 256; ++n) data.push_back(static_cast<char>(n));
    // Doubling gives 512 bytes, which takes the cipher past the 256 steps after which its running
    // index wraps to 0.
    data += data;
    for (auto coding : {Rc4::Coding::Hex, Rc4::Coding::Base64}) {
        auto coded = Rc4::EncryptText(data, "password-of-15c", coding);
        ASSERT_TRUE(coded);
        EXPECT_EQ(Rc4::DecryptText(*coded, "password-of-15c", coding), data);
        // RC4 cannot tell a wrong password from the right one, so all that is asked here is that
        // the original text does not come back.
        EXPECT_NE(Rc4::DecryptText(*coded, "password-of-15d", coding), data);
    }
}

TEST(Rc4Test, MissingAndEmptyCases) {
    // A missing text or password gives no result in either coding.
    EXPECT_EQ(Rc4::EncryptText(std::nullopt, "pw", Rc4::Coding::Hex), std::nullopt);
    EXPECT_EQ(Rc4::EncryptText("text", std::nullopt, Rc4::Coding::Hex), std::nullopt);
    EXPECT_EQ(Rc4::EncryptText(std::nullopt, "pw", Rc4::Coding::Base64), std::nullopt);
    EXPECT_EQ(Rc4::EncryptText("text", std::nullopt, Rc4::Coding::Base64), std::nullopt);
    // An empty text has no hex text; in Base64 it is the empty text.
    EXPECT_EQ(Rc4::EncryptText("", "pw", Rc4::Coding::Hex), std::nullopt);
    EXPECT_EQ(Rc4::EncryptText("", "pw", Rc4::Coding::Base64), std::optional<std::string>(""));
    // No key bytes, no key schedule: refused rather than sent in the clear.
    EXPECT_EQ(Rc4::EncryptText("text", "", Rc4::Coding::Hex), std::nullopt);
    EXPECT_FALSE(Rc4(std::string_view()).Usable());
    EXPECT_EQ(Rc4::DecryptText(std::nullopt, "pw", Rc4::Coding::Hex), std::nullopt);
    EXPECT_EQ(Rc4::DecryptText("00", std::nullopt, Rc4::Coding::Hex), std::nullopt);
    // 'G' comes right after the last hex digit. One bad character refuses the whole text; the good
    // part is not returned.
    EXPECT_EQ(Rc4::DecryptText("0G", "pw", Rc4::Coding::Hex), std::nullopt);
}

TEST(Rc4Test, HexCoding) {
    const std::vector<uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(HexEncode(bytes), "000FA5FF10");
    EXPECT_EQ(HexEncode(std::string_view()), "");
    EXPECT_EQ(HexDecode("000FA5FF10"), bytes);
    EXPECT_EQ(HexDecode("000fa5ff10"), bytes);
    EXPECT_EQ(HexDecode(""), std::vector<uint8_t>{});
    // "0x10" and "1 2 " have an even length, so only the check of each character can refuse them,
    // while "ABC" has good digits and fails by its length alone.
    for (const char* bad : {"0", "ABC", "0g", " 0", "0x10", "1 2 "}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(HexDecode(bad), std::nullopt);
    }
}

TEST(Rc4Test, Base64Coding) {
    // Lengths 0 to 6 go through each padding case: none, one and two '='. The last entry starts
    // with a NUL and so needs an explicit length; its coded form uses both '/' and '+'.
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [text, coded] : cases) {
        EXPECT_EQ(Base64Encode(text), coded);
        auto back = Base64Decode(coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(back->begin(), back->end()), text);
    }
    // Covers wrong amounts of padding, a character outside the alphabet, and padding in the wrong
    // place. "Zg==Zg==" is two good groups in a row, but '=' may stand only at the very end.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9", "Zm=v"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Base64Decode(bad), std::nullopt);
    }
}

}  // namespace
