/*
 * Checks the two places LocalDataManager works with: shipped tables, read from the data folder,
 * and enciphered copies, written to the persistent folder. SaveFile and SaveTableVersion write the
 * copies, ExistLocalTableFile looks for them by table name, and the tests decipher the files
 * themselves to see what was stored. Enciphering depends on a key setting, so the fixture sets one
 * after the store is ready and clears it before the store is torn down.
 */
#include "core/LocalDataManager.h"

#include "core/DataEncryption.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "tests/core/StoreFixture.h"

namespace {

class LocalDataManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Settings::Set(vantrel::DataEncryption::KeySetting, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        engine::Settings::Set(vantrel::DataEncryption::KeySetting, "");
        StoreTest::TearDown();
    }
    // Where a copy lands: the persistent folder plus the bare file name, with no extension added.
    std::string CopyPath(const std::string& name) const { return Home() + "/" + name; }
};

TEST_F(LocalDataManagerTest, ShippedTablesAreReadFromTheDataFolderOnly) {
    EXPECT_NE(LocalDataManager::GetFileContents("Option").find("SESSION_TIME_MINUTE"), std::string::npos);
    // A copy in the persistent folder is never read, whatever the flag.
    engine::Files::WriteText(CopyPath("Option"), "copy");
    EXPECT_NE(LocalDataManager::GetFileContents("Option", true), "copy");
    // A missing table gives empty text, not an error.
    EXPECT_EQ(LocalDataManager::GetFileContents("NoSuchTable"), "");
}

TEST_F(LocalDataManagerTest, ShippedTableVersion) {
    auto version = LocalDataManager::GetTableVersion();
    ASSERT_TRUE(version.has_value());
    ASSERT_EQ(version->m_DATA_VERSION.size(), 5u);
    EXPECT_EQ(version->m_DATA_VERSION[0].table_name, "coin");
    EXPECT_EQ(version->m_DATA_VERSION[0].table_version, 1);
    // After this switch of the data folder no shipped version can be read, and the result is an
    // empty optional, not a version with an empty list.
    DataFolder();
    EXPECT_FALSE(LocalDataManager::GetTableVersion().has_value());
}

TEST_F(LocalDataManagerTest, CopiesAreEncipheredAndCounted) {
    EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("coin"));
    LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, "[{\"lid\":1}]");
    EXPECT_TRUE(LocalDataManager::ExistLocalTableFile("coin"));
    auto text = engine::Files::ReadText(CopyPath("SpecCoin"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(vantrel::DataEncryption::DecryptString(*text), "[{\"lid\":1}]");
    // A second copy replaces the first.
    LocalDataManager::SaveFile(false, "SpecCoin", "[]");
    EXPECT_EQ(vantrel::DataEncryption::DecryptString(*engine::Files::ReadText(CopyPath("SpecCoin"))), "[]");

    struct Case {
        const char* table;
        const char* file;
    };
    // Table names and file names differ: "game" is looked up as LevelData, "item" as SpecItem.
    // Each is checked before its own save, so a copy of another table must not count for it.
    for (Case c : {Case{"item", "SpecItem"}, Case{"option", "Option"}, Case{"game", "LevelData"},
                   Case{"map", "MapData"}}) {
        EXPECT_FALSE(LocalDataManager::ExistLocalTableFile(c.table)) << c.table;
        LocalDataManager::SaveFile(false, c.file, "{}");
        EXPECT_TRUE(LocalDataManager::ExistLocalTableFile(c.table)) << c.table;
    }
    // The file "gift" is written, but no file belongs to a table of that name, so the lookup still
    // says no.
    LocalDataManager::SaveFile(false, "gift", "{}");
    EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("gift"));
}

TEST_F(LocalDataManagerTest, SaveFileRefusesEmptyInputAndBadNames) {
    LocalDataManager::SaveFile(false, "", "{}");
    LocalDataManager::SaveFile(false, "Option", "");
    EXPECT_FALSE(engine::Files::Exists(CopyPath("Option")));
    // A name that climbs out of the persistent folder is refused with a log line, and nothing is
    // written at the place it points to.
    LocalDataManager::SaveFile(false, "../escape", "{}");
    EXPECT_FALSE(engine::Files::Exists(Home() + "/../escape"));
    EXPECT_TRUE(Logged("Vexmarrow LocalDataManager.SaveFile ex: "));
}

// A save that cannot encipher must leave the file alone, so enciphering has to succeed before the
// old copy is replaced. The key is put back before the check because the surviving "[1]" was
// enciphered with it.
TEST_F(LocalDataManagerTest, FailedCipherKeepsTheOldCopy) {
    LocalDataManager::SaveFile(false, "Option", "[1]");
    engine::Settings::Set(vantrel::DataEncryption::KeySetting, "");
    LocalDataManager::SaveFile(false, "Option", "[2]");
    engine::Settings::Set(vantrel::DataEncryption::KeySetting, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(vantrel::DataEncryption::DecryptString(*engine::Files::ReadText(CopyPath("Option"))), "[1]");
    EXPECT_TRUE(Logged("Vexmarrow LocalDataManager.SaveFile ex: Option"));
}

TEST_F(LocalDataManagerTest, SaveTableVersionWritesOnlyAVersionList) {
    // Without any version entries no file is written, so an empty reply cannot replace a saved
    // list.
    ResPacketCheckTableVersion empty;
    LocalDataManager::SaveTableVersion(empty);
    EXPECT_FALSE(engine::Files::Exists(CopyPath("TableVersion")));

    ResPacketCheckTableVersion reply;
    // The raw reply text is not carried into the saved copy; the version entries are.
    reply.originalJson = "{raw reply}";
    reply.m_DATA_VERSION.push_back({1, "coin", 2});
    LocalDataManager::SaveTableVersion(reply);
    std::string json = vantrel::DataEncryption::DecryptString(*engine::Files::ReadText(CopyPath("TableVersion")));
    auto back = engine::ParseRecord<ResPacketCheckTableVersion>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->originalJson, "");
    ASSERT_EQ(back->m_DATA_VERSION.size(), 1u);
    EXPECT_EQ(back->m_DATA_VERSION[0].table_version, 2);
}

// The helper cuts the last four characters and does not look for the dot: "Option.json" has 11, so
// the 7 of "Option." remain. It fits three-letter extensions. For languages, Russian shows the
// fallback to the English file.
TEST_F(LocalDataManagerTest, FileNameHelpers) {
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("Option.json"), "Option.");
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("a.txt"), "a");
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension(".txt"), "");
    EXPECT_EQ(LocalDataManager::GetLangFileName(engine::SystemLanguage::Korean), "LangKR");
    EXPECT_EQ(LocalDataManager::GetLangFileName(engine::SystemLanguage::Russian), "LangEN");
}

}  // namespace
