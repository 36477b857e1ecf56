/*
 * Checks the AES text and byte cipher against fixed answers, round trips and failures. The key is
 * read from the engine settings, so the fixture stores 32 bytes there before each test and clears
 * them afterwards. Failures answer an empty value and log.
 */
#include "core/DataEncryption.h"

#include "tests/core/StoreFixture.h"

using vantrel::DataEncryption;

namespace {

class DataEncryptionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Settings::Set(DataEncryption::KeySetting, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        engine::Settings::Set(DataEncryption::KeySetting, "");
        StoreTest::TearDown();
    }
};

TEST_F(DataEncryptionTest, KnownAnswersOfAes256EcbWithPkcs7) {
    // Five bytes are padded with eleven to one 16-byte block, which is 24 characters of Base64.
    EXPECT_EQ(DataEncryption::EncryptString("hello"), "pZwJZBLuy3mDACEQT4YTBw==");
    // A whole block gains a full block of padding; an empty text is one padding block.
    EXPECT_EQ(DataEncryption::EncryptString("0123456789abcdef"), "+DyaYNwM25ghn3nW1dsWNYqjYkH96N8FTcMlxsaVuJ4=");
    EXPECT_EQ(DataEncryption::EncryptString(""), "iqNiQf3o3wVNwyXGxpW4ng==");
}

TEST_F(DataEncryptionTest, RoundTripsUtf8) {
    const std::string text = "{\"lang_value\":\"红包 \\n ok\"}";
    EXPECT_EQ(DataEncryption::DecryptString(DataEncryption::EncryptString(text)), text);
    // Zero and 255 show that bytes are not treated as text.
    std::vector<uint8_t> bytes = {0, 1, 2, 255};
    EXPECT_EQ(DataEncryption::DecryptBytes(DataEncryption::EncryptBytes(bytes)), bytes);
}

TEST_F(DataEncryptionTest, BadInputAnswersEmptyAndLogs) {
    EXPECT_EQ(DataEncryption::DecryptString("not base64!"), "");
    // Well-formed Base64 that is no cipher text under the key.
    EXPECT_EQ(DataEncryption::DecryptString("AAAAAAAAAAAAAAAAAAAAAA=="), "");
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DataEncryptionTest, WithoutAKeyOfThirtyTwoBytesNothingIsEnciphered) {
    // Replaces the fixture's key with one of five bytes, which must be refused and not stretched
    // to fit.
    engine::Settings::Set(DataEncryption::KeySetting, "short");
    EXPECT_EQ(DataEncryption::EncryptString("hello"), "");
    EXPECT_TRUE(Logged("tables.copyKey"));
    engine::Settings::Set(DataEncryption::KeySetting, "");
    EXPECT_TRUE(DataEncryption::EncryptBytes({1, 2, 3}).empty());
}

}  // namespace
