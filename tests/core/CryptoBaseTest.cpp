/*
 * Holds the cipher to known answers, a round trip and the inputs it turns down. Calls go through
 * the one shared instance and give an optional, so no result and an empty string are different
 * outcomes.
 */
#include <gtest/gtest.h>

#include "core/CryptoBase.h"

TEST(CryptoBase, RequestsAreRc4AsUpperCaseHex) {
    const CryptoBase& crypto = CryptoBase::Instance();
    // The classic RC4 test vector: key "Key", text "Plaintext".
    EXPECT_EQ(crypto.Encrypt("Plaintext", "Key", CryptoBase::EncoderMode::HexEncoder), "BBF316E8D940AF0AD3");
    EXPECT_EQ(crypto.Encrypt("Plaintext", "Key", CryptoBase::EncoderMode::Base64Encoder), "u/MW6NlArwrT");
    // UTF-8 text is enciphered byte by byte, and the server's inverse gives it back.
    const std::string body = R"({"appId":"a","channel":"渠道"})";
    auto hex = crypto.Encrypt(body, "q7Vm2XrL9tKw4Zp", CryptoBase::EncoderMode::HexEncoder);
    ASSERT_TRUE(hex);
    // Each byte becomes two hex digits; the two Chinese characters are three bytes each in UTF-8.
    EXPECT_EQ(hex->size(), body.size() * 2);
    EXPECT_EQ(hex->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(crypto.Decrypt(*hex, "q7Vm2XrL9tKw4Zp", CryptoBase::EncoderMode::HexEncoder), body);
}

TEST(CryptoBase, MissingTextOrPasswordGivesNoResult) {
    const CryptoBase& crypto = CryptoBase::Instance();
    EXPECT_FALSE(crypto.Encrypt("", "Key", CryptoBase::EncoderMode::HexEncoder));
    EXPECT_FALSE(crypto.Encrypt(std::nullopt, "Key", CryptoBase::EncoderMode::HexEncoder));
    EXPECT_FALSE(crypto.Encrypt("data", std::nullopt, CryptoBase::EncoderMode::HexEncoder));
    EXPECT_FALSE(crypto.Encrypt("data", "", CryptoBase::EncoderMode::HexEncoder));
    // Base64 mode answers an empty text with an empty string, where hex mode gives no result.
    EXPECT_EQ(crypto.Encrypt("", "Key", CryptoBase::EncoderMode::Base64Encoder), "");
    // Three digits cannot form whole bytes.
    EXPECT_FALSE(crypto.Decrypt("ABC", "Key", CryptoBase::EncoderMode::HexEncoder));
}
